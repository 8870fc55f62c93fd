/*
 * Checks the routines that take file specifications apart and put them together for several file
 * systems, each named by an identifier matched in any case. R02PFS parses a specification into six
 * blank-padded element texts (node, device, directory, name, extension and other). R02PFN splits a
 * file name into base and extension, R02CFS joins elements back into a specification, R02FSE
 * returns one element by name, and Z03FSLEN gives an element's length limit. The routines report
 * through a status, zero on success, positive for a cut or empty input and negative for errors,
 * and print messages that printed_by captures.
 */
#include "outplot/file_spec.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "util/channels.hpp"
#include "util/text.hpp"

namespace outplot {
namespace {

// What a call prints on the console.
std::string printed_by(const std::function<void()>& call) {
    // The console channel is flushed before the capture ends, so text still held in it is part of
    // the result.
    testing::internal::CaptureStdout();
    call();
    util::flush_channel(util::console_output);
    return testing::internal::GetCapturedStdout();
}

// Keeps the first r02len(text) characters, which turns a padded element text into the value the
// tables expect.
std::string significant(const std::string& text) { return text.substr(0, static_cast<std::size_t>(util::r02len(text))); }

const std::string cont(13, ' ');  // the blank of the message routine and the twelve of a continuation

// Elements as written in the tables below: NODE, DEVICE, DIRECTORY, NAME, EXTENSION, OTHER.
using Expected = std::array<std::string, 6>;

struct ParseCase {
    std::string name;
    std::string spec;
    std::string file_system;
    int status;
    Expected elements;
};

TEST(ParseFileSpec, SplitsIntoElements) {
    // The cases show the rules for dots. A ".." removes the directory part before it, but it is
    // kept at the start or after another "..", and dropped right after the device root. A "." is
    // dropped. Only the last dot starts the extension, and a leading dot makes the rest an
    // extension. UNIX keeps backslashes and colons as name characters, and the FAT16 long name is
    // cut to "longfi~1" and "tex" with status 1.
    const ParseCase cases[] = {
        {"full FAT32 name", "C:\\data\\run1.out", "FAT32", 0, {"", "C", "data", "run1", "out", ""}},
        {"name alone", "run1.out", "FAT32", 0, {"", "", "", "run1", "out", ""}},
        {"leading blanks and any case", "  c:\\Data\\Run1.Out", "fat32", 0, {"", "c", "Data", "Run1", "Out", ""}},
        {"device without a root", "C:a\\b\\f.x", "NTFS", 0, {"", "C", "a\\b", "f", "x", ""}},
        {"parent at the start", "..\\x\\y.out", "FAT32", 0, {"", "", "..\\x", "y", "out", ""}},
        {"parent removes a part", "a\\..\\b\\y.out", "FAT32", 0, {"", "", "b", "y", "out", ""}},
        {"current directory passed over", "a\\.\\b\\y.out", "FAT32", 0, {"", "", "a\\b", "y", "out", ""}},
        {"parent after a device passed over", "C:\\..\\y.out", "FAT32", 0, {"", "C", "", "y", "out", ""}},
        {"parent after a parent kept", "..\\..\\y", "FAT32", 0, {"", "", "..\\..", "y", "", ""}},
        {"parent removes the last part", "C:\\a\\..\\y", "FAT32", 0, {"", "C", "", "y", "", ""}},
        {"directory and name", "dir\\file\\x", "FAT32", 0, {"", "", "dir\\file", "x", "", ""}},
        {"two dots", "archive.tar.gz", "FAT32", 0, {"", "", "", "archive.tar", "gz", ""}},
        {"only a leading dot", ".profile", "UNIX", 0, {"", "", "", "", "profile", ""}},
        {"trailing dot", "run1.", "FAT32", 0, {"", "", "", "run1", "", ""}},
        {"blank inside a name", "my data.out", "FAT32", 0, {"", "", "", "my data", "out", ""}},
        {"server and share", "\\\\server\\C:\\d\\f.x", "FAT32", 0, {"server", "C", "d", "f", "x", ""}},
        {"device alone", "C:", "FAT32", 0, {"", "C", "", "", "", ""}},
        {"directory alone", "C:\\data\\", "FAT32", 0, {"", "C", "data", "", "", ""}},
        {"star pattern", "*.out", "FAT32", 0, {"", "", "", "*", "out", ""}},
        {"UNIX relative", "data/run1.out", "UNIX", 0, {"", "", "data", "run1", "out", ""}},
        {"UNIX from the root", "/home/u/run1.out", "UNIX", 0, {"", "", "/home/u", "run1", "out", ""}},
        {"UNIX file in the root", "/run1.out", "UNIX", 0, {"", "", "/", "run1", "out", ""}},
        {"UNIX parent back to the root", "/a/../run1", "UNIX", 0, {"", "", "/", "run1", "", ""}},
        {"UNIX keeps backslashes and colons", "a\\b:c", "unix", 0, {"", "", "", "a\\b:c", "", ""}},
        {"UNIX server", "//host/dir/f.x", "UNIX", 0, {"host", "", "dir", "f", "x", ""}},
        {"FAT16 long name", "longfilename.text", "FAT16", 1, {"", "", "", "longfi~1", "tex", ""}},
        {"VMS full", "NODE::DISK:[DIR.SUB]FILE.EXT;3", "VMS", 0, {"NODE", "DISK", "DIR.SUB", "FILE", "EXT", "3"}},
        {"VMS angle brackets", "<A>B.C", "vms", 0, {"", "", "A", "B", "C", ""}},
        {"VMS name alone", "FILE", "VMS", 0, {"", "", "", "FILE", "", ""}},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Six texts of file_spec_text_length characters each; the routine must write into them
        // without changing their size.
        FileSpecElements elements = blank_file_spec_elements();
        // Preset to a value outside the expected statuses, so an unwritten status fails.
        int status = 99;
        const std::string printed = printed_by([&] { R02PFS(c.spec, elements, c.file_system, status); });
        EXPECT_EQ(status, c.status);
        for (std::size_t i = 0; i < 6; ++i) {
            EXPECT_EQ(significant(elements[i]), c.elements[i]) << "element " << i + 1;
            EXPECT_EQ(elements[i].size(), file_spec_text_length);
        }
        if (c.status == 0) {
            EXPECT_EQ(printed, "");
        }
    }
}

// A blank specification gives status 2 without a message. The name preset to "old" comes back
// blank.
TEST(ParseFileSpec, EmptySpecificationIsAWarningWithBlankElements) {
    FileSpecElements elements = blank_file_spec_elements();
    elements[3] = util::fixed_text("old", file_spec_text_length);
    int status = 0;
    EXPECT_EQ(printed_by([&] { R02PFS("    ", elements, "FAT32", status); }), "");
    EXPECT_EQ(status, 2);
    EXPECT_EQ(significant(elements[3]), "");
}

struct ParseErrorCase {
    std::string name;
    std::string spec;
    std::string file_system;
    int status;
    std::string printed;
};

TEST(ParseFileSpec, ReportsErrors) {
    // Builds one R02PFS message: the text after its error mark, then the specification in quotes
    // on a continuation line indented by cont.
    const auto error = [](const std::string& text, const std::string& spec) {
        return " -E- R02PFS: " + text + "\n" + cont + "\"" + spec + "\"\n";
    };
    // Most errors print two messages, one where the fault is met and a closing one from R02PFS.
    // The statuses tell the faults apart: -1 for a repeated element, -2 for one out of order, -3
    // for a bad VMS directory and -4 when R02PFN refuses the name part. An unknown file system
    // gives -10, and a blank identifier shows in its message as "-unknown-".
    const ParseErrorCase cases[] = {
        {"second device", "C:D:x", "FAT32", -1,
         error("Non-unique device specification in:", "C:D:x") + error("Multiple DEVICE definition in", "C:D:x")},
        {"device after a directory", "C:\\dir\\x:y.z", "FAT32", -2,
         error("Device-after-directory specification in:", "C:\\dir\\x:y.z") +
             error("DEVICE field not in order in", "C:\\dir\\x:y.z")},
        {"second server", "\\\\a\\\\b\\C:\\f", "FAT32", -1,
         error("Non-unique server name not allowed in:", "\\\\a\\\\b\\C:\\f") +
             error("Multiple NODE definition in", "\\\\a\\\\b\\C:\\f")},
        {"name directly after a server", "\\\\srv\\f.x", "FAT32", -2,
         error("File name can not follow NODE specification directly, it should be preceeded by DEVICE field in:",
               "\\\\srv\\f.x") +
             error("FILE NAME field not in order in", "\\\\srv\\f.x")},
        {"tilde in a UNIX name", "dir/a~b", "UNIX", -4,
         " -E- R02PFN: \"~\" sign is not allowed in the file name:\n" + cont + "\"a~b\"\n" +
             error("Something wrong in", "dir/a~b")},
        {"VMS unbalanced brackets", "[DIR.X", "VMS", -3,
         " -E-R02GEL- Unmatched boundaries [[]\n" + error("Wrong directory field (unbalanced parenthesis) in:", "[DIR.X") +
             error("Wrong DIRECTORY field in", "[DIR.X")},
        {"VMS element out of order", "A.B:C", "VMS", -2, error("DEVICE field not in order in", "A.B:C")},
        {"VMS second version", "A.B;1;2", "VMS", -1, error("Multiple OTHER definition in", "A.B;1;2")},
        {"unknown file system", "x.y", "HPFS", -10,
         " -E- R02PFS: Unknown file system identifier: \"HPFS\"\n" + cont + "Must be FAT, FAT32, UNIX, VMS, ...\n" +
             cont + "Check for \"include @sysinf.fd\" in the MAIN program.\n"},
        {"blank file system", "x.y", "", -10,
         " -E- R02PFS: Unknown file system identifier: \"-unknown-\"\n" + cont + "Must be FAT, FAT32, UNIX, VMS, ...\n" +
             cont + "Check for \"include @sysinf.fd\" in the MAIN program.\n"},
    };
    for (const ParseErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        FileSpecElements elements = blank_file_spec_elements();
        int status = 0;
        EXPECT_EQ(printed_by([&] { R02PFS(c.spec, elements, c.file_system, status); }), c.printed);
        EXPECT_EQ(status, c.status);
    }
}

// Parsing stops at the second device but keeps the device already stored. The name after it is
// never reached and stays blank.
TEST(ParseFileSpec, KeepsWhatWasRecognisedBeforeAnError) {
    FileSpecElements elements = blank_file_spec_elements();
    int status = 0;
    printed_by([&] { R02PFS("C:D:x", elements, "FAT32", status); });
    EXPECT_EQ(significant(elements[element_device - 1]), "C");
    EXPECT_EQ(significant(elements[element_name - 1]), "");
}

// 252 characters plus ".out" make 256, the longest accepted. One more character fails with -6. The
// three trailing blanks added to the call are not counted, so the message shows 257, and the name
// preset to "old" comes back blank.
TEST(ParseFileSpec, LengthLimitIs256Characters) {
    const std::string longest = std::string(252, 'a') + ".out";
    FileSpecElements elements = blank_file_spec_elements();
    int status = 99;
    R02PFS(longest, elements, "FAT32", status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(significant(elements[element_name - 1]), std::string(252, 'a'));

    const std::string too_long = std::string(253, 'a') + ".out";
    elements[element_name - 1] = util::fixed_text("old", file_spec_text_length);
    const std::string printed = printed_by([&] { R02PFS(too_long + "   ", elements, "FAT32", status); });
    EXPECT_EQ(status, -6);
    EXPECT_EQ(printed, " -E- R02PFS: File spec. too long: 257 > 256 in\n" + cont + "\"" + too_long + "\"\n");
    EXPECT_EQ(significant(elements[element_name - 1]), "");
}

// The element texts here hold only 4 characters, fewer than the FAT32 limit, so "longname" is cut
// to "long". R02PFN reports the cut, then R02PFS follows with its own message and status -4.
TEST(ParseFileSpec, ShortElementTextsReportTheCut) {
    FileSpecElements elements = blank_file_spec_elements(4);
    int status = 0;
    const std::string printed = printed_by([&] { R02PFS("C:\\dir\\longname.ext", elements, "FAT32", status); });
    EXPECT_EQ(status, -4);
    EXPECT_EQ(printed, " -E- R02PFN: Unsufficient space to represent the file name:\n" + cont + "\"longname\"\n" + cont +
                           "truncated to:\n" + cont + "\"long\"\n -E- R02PFS: Something wrong in\n" + cont +
                           "\"C:\\dir\\longname.ext\"\n");
}

// On VMS the directory "DIRECTORY" has 9 characters against texts of 3. R02PFS reports this
// itself, with status -5 and a single message.
TEST(ParseFileSpec, VmsElementLongerThanItsText) {
    FileSpecElements elements = blank_file_spec_elements(3);
    int status = 0;
    const std::string printed = printed_by([&] { R02PFS("[DIRECTORY]F", elements, "VMS", status); });
    EXPECT_EQ(status, -5);
    EXPECT_EQ(printed, " -E- R02PFS: Dimensioned DIRECTORY field length exceeded in\n" + cont + "\"[DIRECTORY]F\"\n");
}

// ---------------------------------------------------------------------------------------

struct NameCase {
    std::string name;
    std::string file_name;
    std::string file_system;
    int status;
    std::string base;
    std::string extension;
    std::string printed;
};

TEST(SplitFileName, GivesNameAndExtension) {
    // R02PFN looks only at the last part of the path, and ".." gives a blank base and extension.
    // FAT16 cuts the base to 6 characters plus "~1" and the extension to 3, with status 1 and one
    // message for each cut. UNIX refuses a tilde with -9. On VMS the version stays with the
    // extension, and a second dot gives -1.
    const NameCase cases[] = {
        {"plain", "run1.out", "FAT32", 0, "run1", "out", ""},
        {"last part only", "C:\\d\\run1.out", "NTFS", 0, "run1", "out", ""},
        {"UNIX last part", "/d/run1.out", "UNIX", 0, "run1", "out", ""},
        {"parent alone", "..", "FAT32", 0, "", "", ""},
        {"no dot", "README", "FAT32", 0, "README", "", ""},
        {"FAT16 long name and extension", "longfilename.text", "FAT16", 1, "longfi~1", "tex",
         " -E- R02PFN: FAT16 case. Too long file name:\n" + cont + "\"longfilename\"\n" + cont + "truncated to:\n" +
             cont + "\"longfi~1\"\n -E- R02PFN: FAT16 case. Too long file extension:\n" + cont + "\"text\"\n" + cont +
             "truncated to:\n" + cont + "\"tex\"\n"},
        {"FAT16 short name", "short.txt", "fat16", 0, "short", "txt", ""},
        {"tilde allowed on FAT", "a~1.txt", "FAT32", 0, "a~1", "txt", ""},
        {"tilde refused on UNIX", "a~1.txt", "UNIX", -9, "", "",
         " -E- R02PFN: \"~\" sign is not allowed in the file name:\n" + cont + "\"a~1.txt\"\n"},
        {"VMS version", "[D]FILE.EXT;2", "VMS", 0, "FILE", "EXT;2", ""},
        {"VMS two dots", "A.B.C", "VMS", -1, "", "", " -E- R02PFN: Too many dot signs in \"A.B.C\"\n"},
        {"unknown file system", "a.b", "XFS", -10, "", "",
         " -E- R02PFN: Wrong file system identifier: \"XFS\"\n" + cont + "must be FAT16, FAT32, NTFS, UNIX, VMS\n" +
             cont + "Check whether \"@sysinf.fd\" is included in the main program.\n"},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Filled with '?' so the checks show that both outputs are rewritten, blank-padded, even
        // when the call fails.
        std::string base(16, '?');
        std::string extension(16, '?');
        int status = 99;
        EXPECT_EQ(printed_by([&] { R02PFN(c.file_name, base, extension, c.file_system, status); }), c.printed);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(base, util::fixed_text(c.base, 16));
        EXPECT_EQ(extension, util::fixed_text(c.extension, 16));
    }
}

// An empty base string gives -5 with its own message.
TEST(SplitFileName, OutputOfLengthZeroIsRefused) {
    std::string base;
    std::string extension(8, ' ');
    int status = 0;
    EXPECT_EQ(printed_by([&] { R02PFN("a.b", base, extension, "FAT32", status); }),
              " -E- R02PFN: Zero file name string dimension.\n");
    EXPECT_EQ(status, -5);
}

// A two-character extension text keeps "ab" of "abc". Unlike the FAT16 cut, which gives 1, this
// cut gives -5.
TEST(SplitFileName, ShortExtensionTextIsCut) {
    std::string base(8, ' ');
    std::string extension(2, ' ');
    int status = 0;
    EXPECT_EQ(printed_by([&] { R02PFN("a.abc", base, extension, "UNIX", status); }),
              " -E- R02PFN: Unsufficient space to represent the file extension:\n" + cont + "\"abc\"\n" + cont +
                  "truncated to:\n" + cont + "\"ab\"\n");
    EXPECT_EQ(status, -5);
    EXPECT_EQ(extension, "ab");
}

// ---------------------------------------------------------------------------------------

struct ComposeCase {
    std::string name;
    Expected elements;
    std::string file_system;
    int status;
    std::string spec;
};

TEST(ComposeFileSpec, JoinsElementsByTheFamilyRules) {
    // Separators written inside the elements are stripped before joining, so that case composes
    // the same as clean elements. FAT32 leaves out OTHER and UNIX leaves out the device. A UNIX
    // node becomes //host and a trailing dot of the name is dropped, while a VMS name without
    // extension keeps a dot. A forbidden character gives -1 and an unknown system -10, both with a
    // blank result.
    const ComposeCase cases[] = {
        {"FAT32 full", {"", "C", "data", "run1", "out", ""}, "FAT32", 0, "C:\\data\\run1.out"},
        {"name and extension", {"", "", "", "run1", "out", ""}, "FAT32", 0, "run1.out"},
        {"name alone", {"", "", "", "run1", "", ""}, "FAT32", 0, "run1"},
        {"FAT server", {"srv", "C", "d", "f", "x", ""}, "NTFS", 0, "\\\\srv\\C:\\d\\f.x"},
        {"separators stripped", {"\\srv\\", "C:\\", "\\d\\", "f", ".x", "v"}, "FAT32", 0, "\\\\srv\\C:\\d\\f.x"},
        {"FAT other not written", {"", "", "", "f", "x", "7"}, "FAT32", 0, "f.x"},
        {"UNIX relative", {"", "", "data", "run1", "out", ""}, "UNIX", 0, "data/run1.out"},
        {"UNIX from the root", {"", "", "/home/u", "run1", "out", ""}, "UNIX", 0, "/home/u/run1.out"},
        {"UNIX root alone", {"", "", "/", "run1", "out", ""}, "UNIX", 0, "/run1.out"},
        {"UNIX device not written", {"", "C", "d", "f", "", ""}, "UNIX", 0, "d/f"},
        {"UNIX node", {"host", "", "d", "f", "x", ""}, "UNIX", 0, "//host/d/f.x"},
        {"UNIX trailing dot of the name dropped", {"", "", "", "f.", "x", ""}, "UNIX", 0, "f.x"},
        {"VMS full", {"N", "D", "A.B", "F", "E", "1"}, "VMS", 0, "N::D:[A.B]F.E;1"},
        {"VMS name without extension", {"", "", "", "F", "", ""}, "VMS", 0, "F."},
        {"FAT16 limits", {"", "C", "dir", "name", "ext", ""}, "FAT16", 0, "C:\\dir\\name.ext"},
        {"nothing", {"", "", "", "", "", ""}, "FAT32", 0, ""},
        {"forbidden in a FAT name", {"", "", "", "a:b", "x", ""}, "FAT32", -1, ""},
        {"forbidden in a UNIX extension", {"", "", "", "a", "x/y", ""}, "UNIX", -1, ""},
        {"unknown file system", {"", "", "", "a", "b", ""}, "CPM", -10, ""},
    };
    for (const ComposeCase& c : cases) {
        SCOPED_TRACE(c.name);
        FileSpecElements elements = blank_file_spec_elements();
        for (std::size_t i = 0; i < 6; ++i) elements[i] = util::fixed_text(c.elements[i], file_spec_text_length);
        // Filled with '?' so the result must be padded with blanks over all 64 characters.
        std::string spec(64, '?');
        int status = 99;
        printed_by([&] { R02CFS(spec, elements, c.file_system, status); });
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(spec, util::fixed_text(c.spec, 64));
    }
}

// status is reused across the calls. After the two errors the FAT16 call sets it back to 0,
// because cutting "text" to "tex" is only a warning and "longname" fits the eight-character name
// limit.
TEST(ComposeFileSpec, Messages) {
    FileSpecElements elements = blank_file_spec_elements();
    elements[element_name - 1] = util::fixed_text("a:b", file_spec_text_length);
    std::string spec(32, ' ');
    int status = 0;
    EXPECT_EQ(printed_by([&] { R02CFS(spec, elements, "FAT32", status); }),
              " R02CFS ---E- Wrong FILE specification: \"a:b\".\n");
    EXPECT_EQ(printed_by([&] { R02CFS(spec, elements, "cpm", status); }),
              " R02CFS ---E- Unknown file system: \"cpm\".\n");
    elements[element_name - 1] = util::fixed_text("longname", file_spec_text_length);
    elements[element_extension - 1] = util::fixed_text("text", file_spec_text_length);
    EXPECT_EQ(printed_by([&] { R02CFS(spec, elements, "FAT16", status); }),
              " R02CFS ---W- Exceeded EXTENSION field length:\n" + cont + " \"text\"\n" + cont + " truncated to:\n" +
                  cont + " \"tex\"\n");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(significant(spec), "longname.tex");
}

// A five-character result keeps "abcde" of "abcdefgh", and the status stays 0 with no cut
// reported.
TEST(ComposeFileSpec, ResultCutToItsText) {
    FileSpecElements elements = blank_file_spec_elements();
    elements[element_name - 1] = util::fixed_text("abcdefgh", file_spec_text_length);
    std::string spec(5, ' ');
    int status = 99;
    R02CFS(spec, elements, "UNIX", status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(spec, "abcde");
}

// Parsing and then composing must give back each specification, including a UNIX name without
// extension and a full VMS one.
TEST(ComposeFileSpec, ParsedElementsComposeBack) {
    for (const auto& [spec, file_system] :
         {std::pair<std::string, std::string>{"C:\\data\\run1.out", "FAT32"}, {"/home/u/run1.out", "UNIX"},
          {"data/run1", "UNIX"}, {"N::D:[A.B]F.E;1", "VMS"}}) {
        SCOPED_TRACE(spec);
        FileSpecElements elements = blank_file_spec_elements();
        int status = 99;
        R02PFS(spec, elements, file_system, status);
        ASSERT_EQ(status, 0);
        std::string composed(64, ' ');
        R02CFS(composed, elements, file_system, status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(significant(composed), spec);
    }
}

// ---------------------------------------------------------------------------------------

struct ElementCase {
    std::string name;
    std::string spec;
    std::string element_id;
    std::string file_system;
    std::size_t text_length;
    int status;
    std::string element;
    int length;
};

TEST(FileSpecElement, ReturnsOneElement) {
    // Element names are matched in any case. A missing element gives a blank text, length 0 and
    // status 0. A four-character output cuts "lyzozyme" to "lyzo" with status 1 and the message
    // checked below. A blank specification passes on status 2 from the parse.
    const ElementCase cases[] = {
        {"name for FAT32", "C:\\data\\lyz.out", "NAME", "FAT32", 32, 0, "lyz", 3},
        {"any case", "C:\\data\\lyz.out", "device", "FAT32", 32, 0, "C", 1},
        {"directory", "C:\\data\\lyz.out", "Directory", "FAT32", 32, 0, "data", 4},
        {"extension", "lyz.out", "EXTENSION", "UNIX", 32, 0, "out", 3},
        {"missing element", "lyz.out", "NODE", "UNIX", 32, 0, "", 0},
        {"other", "F.E;2", "OTHER", "VMS", 32, 0, "2", 1},
        {"cut to the output", "C:\\data\\lyzozyme.out", "NAME", "FAT32", 4, 1, "lyzo", 4},
        {"empty specification", "", "NAME", "FAT32", 8, 2, "", 0},
    };
    for (const ElementCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string element(c.text_length, '?');
        int length = -1;
        int status = 99;
        const std::string printed =
            printed_by([&] { R02FSE(element, c.spec, c.element_id, c.file_system, length, status); });
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(element, util::fixed_text(c.element, c.text_length));
        EXPECT_EQ(length, c.length);
        EXPECT_EQ(printed, c.status == 1 ? " -E-[R02FSE] File name element truncated!\n" : "");
    }
}

// "FILE NAME" is not an element name, so the call gives -11, blanks the output and sets the length
// to 0.
TEST(FileSpecElement, UnknownElementNameIsAnError) {
    std::string element(16, '?');
    int length = 5;
    int status = 0;
    EXPECT_EQ(printed_by([&] { R02FSE(element, "a.b", "FILE NAME", "FAT32", length, status); }),
              " -E-R02FSE- Wrong element identifier: \"FILE NAME\".\n");
    EXPECT_EQ(status, -11);
    EXPECT_EQ(element, std::string(16, ' '));
    EXPECT_EQ(length, 0);
}

// The -1 that parsing "C:D:x" gives for the second device comes back from R02FSE unchanged.
TEST(FileSpecElement, ParseErrorIsPassedOn) {
    std::string element(16, ' ');
    int length = 0;
    int status = 0;
    printed_by([&] { R02FSE(element, "C:D:x", "DEVICE", "FAT32", length, status); });
    EXPECT_EQ(status, -1);
}

// ---------------------------------------------------------------------------------------

struct LimitCase {
    std::string file_system;
    std::array<int, 6> limits;  // NODE, DEVICE, DIRECTORY, NAME, EXTENSION, OTHER
};

TEST(FileSpecLimits, ByFileSystemAndElement) {
    // FAT and FAT16 allow 8 for node and name, 1 for the device, 255 for the directory, 3 for the
    // extension and 0 for OTHER. FAT32 and NTFS allow 255 everywhere but OTHER, VMS allows 256 for
    // every element and UNIX 255.
    const LimitCase cases[] = {
        {"FAT32", {255, 255, 255, 255, 255, 0}}, {"ntfs", {255, 255, 255, 255, 255, 0}},
        {"FAT", {8, 1, 255, 8, 3, 0}},           {"FAT16", {8, 1, 255, 8, 3, 0}},
        {"VMS", {256, 256, 256, 256, 256, 256}}, {"Unix", {255, 255, 255, 255, 255, 255}},
    };
    const std::array<std::string, 6> element_ids = {"NODE", "DEVICE", "DIRECTORY", "NAME", "EXTENSION", "OTHER"};
    for (const LimitCase& c : cases) {
        for (std::size_t i = 0; i < 6; ++i) {
            SCOPED_TRACE(c.file_system + " " + element_ids[i]);
            int status = 99;
            EXPECT_EQ(Z03FSLEN(c.file_system, element_ids[i], status), c.limits[i]);
            EXPECT_EQ(status, 0);
        }
    }
}

// An element name may be given by its beginning: "na" and "ext" match on FAT16, and "no" matches
// on VMS. A name that matches nothing, such as "FILE", gives 0 without a warning and leaves the
// status at 0.
TEST(FileSpecLimits, ElementNamesByTheirBeginning) {
    int status = 0;
    EXPECT_EQ(Z03FSLEN("FAT16", "na", status), 8);
    EXPECT_EQ(Z03FSLEN("FAT16", "ext", status), 3);
    EXPECT_EQ(Z03FSLEN("VMS", "no", status), 256);
    EXPECT_EQ(Z03FSLEN("FAT16", "NO", status), 0);  // the FAT rows want NODE in full
    EXPECT_EQ(Z03FSLEN("FAT16", "FILE", status), 0);
    EXPECT_EQ(status, 0);
}

// An unknown file system gives a warning, status -10 and the limit 255. An empty identifier shows
// in the message as one blank.
TEST(FileSpecLimits, UnknownFileSystemWarnsAndGives255) {
    int status = 0;
    int limit = 0;
    EXPECT_EQ(printed_by([&] { limit = Z03FSLEN("HPFS", "OTHER", status); }),
              " Z03FSLEN -W- Unknown file system identifier: \"HPFS\".\n");
    EXPECT_EQ(limit, 255);
    EXPECT_EQ(status, -10);
    EXPECT_EQ(printed_by([&] { Z03FSLEN("", "NAME", status); }),
              " Z03FSLEN -W- Unknown file system identifier: \" \".\n");
}

}  // namespace
}  // namespace outplot
