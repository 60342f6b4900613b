#pragma once
// The C-style file API through which all content is read. Each call goes to
// the installed file interface (archive entries, then plain files), or
// straight to the C library when none is installed.
#include <cstddef>

#include "resources/PakInterface.h"

namespace Tesmi {

PFILE* p_fopen(const char* path, const char* mode);
int p_fclose(PFILE* file);
int p_fseek(PFILE* file, int offset, int origin);
int p_ftell(PFILE* file);
size_t p_fread(void* buffer, size_t elementSize, size_t count, PFILE* file);
// Writes to plain files only; an archive entry takes nothing and gives 0.
size_t p_fwrite(const void* buffer, size_t elementSize, size_t count, PFILE* file);
int p_fgetc(PFILE* file);
int p_ungetc(int c, PFILE* file);
char* p_fgets(char* buffer, int count, PFILE* file);
wchar_t* p_fgetws(wchar_t* buffer, int count, PFILE* file);
int p_feof(PFILE* file);

}  // namespace Tesmi
