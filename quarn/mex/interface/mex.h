#ifndef SAS_MEX_INTERFACE_H
#define SAS_MEX_INTERFACE_H

/* The calls of MATLAB's external interface that a plug-in of this suite makes, declared with the
 * C linkage and signatures under which every MEX host (MATLAB, GNU Octave, our own test host in
 * mex/mex.hpp) exports them. A plug-in links none of them: the host that loads it provides them.
 * The plug-in is built against this file only where no host's own MEX header is installed. */

#include <stddef.h>
#ifndef __cplusplus
#include <stdbool.h>
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* A value of the interpreter; its layout belongs to the host. */
typedef struct mxArray mxArray;

/* Sizes of arrays, as on 64-bit hosts. */
typedef size_t mwSize;

typedef enum { mxREAL, mxCOMPLEX } mxComplexity;

/* The gateway every plug-in exports: nlhs outputs asked for into plhs, nrhs inputs in prhs. */
void mexFunction(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[]);

/* Shows the message in the interpreter and ends the plug-in's call; it never returns. */
void mexErrMsgTxt(const char *message);

/* Whether the array is a character array. */
bool mxIsChar(const mxArray *array);

/* Copies a character array into the buffer as a NUL-terminated text; 0 when the whole text fitted,
 * 1 otherwise. A text that does not fit is cut to size - 1 characters by MATLAB, but not copied at
 * all by GNU Octave. */
int mxGetString(const mxArray *array, char *buffer, mwSize size);

/* The number of elements of an array: a character array's length. */
size_t mxGetNumberOfElements(const mxArray *array);

/* A new rows-by-columns double matrix of zeros. */
mxArray *mxCreateDoubleMatrix(mwSize rows, mwSize columns, mxComplexity complexity);

/* The address of a double matrix's real values. */
double *mxGetPr(const mxArray *array);

/* Which interface a plug-in was built for; compiled into every plug-in. */
const char *mexVersion(void);

#ifdef __cplusplus
}
#endif

#endif
