// The program's entry: hands the command line, as one text, to the registry.
// A fatal start-up error thrown as text is shown and ends the program with a
// non-zero code.
#include "core/System.h"
#include "platform/ProgramEntry.h"
#include "platform/WinMessageBox.h"

#include <exception>
#include <string>

namespace {

const int kFatalExitCode = 1;

int ReportFatal(const std::string& text) {
    MessageBoxA(nullptr, text.c_str(), "2D Game Message", MB_OK | MB_ICONERROR);
    return kFatalExitCode;
}

}  // namespace

int WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
    char* arguments[] = {commandLine};
    try {
        return Tesmi::gSystem->Run(1, arguments);
    } catch (const std::string& text) {
        return ReportFatal(text);
    } catch (const char* text) {
        return ReportFatal(text ? text : "");
    } catch (const std::exception& error) {
        return ReportFatal(error.what());
    }
}
