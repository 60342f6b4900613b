// Windows-shaped entry of the application core. Until the service registry
// exists the program starts and ends at once.
#include "platform/ProgramEntry.h"

int WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    return 0;
}
