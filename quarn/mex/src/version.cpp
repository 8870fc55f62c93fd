// Compiled into every plug-in, as the plug-in build tooling does: the host asks it which interface
// the plug-in was built for.
extern "C" const char* mexVersion() { return "MATLAB 5.0 native"; }
