// Stands in for the installed program in the launcher's tests: writes down the working folder
// and the arguments it was started with, one per line, to the file TESSARON_PROBE_OUT names.

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

int main(int argc, char *argv[])
{
    const char *out = std::getenv("TESSARON_PROBE_OUT");
    if (!out)
        return 3;
    std::FILE *file = std::fopen(out, "w");
    if (!file)
        return 4;
    char folder[4096] = {};
    std::fprintf(file, "%s\n", getcwd(folder, sizeof folder) ? folder : "");
    for (int i = 0; i < argc; ++i)
        std::fprintf(file, "%s\n", argv[i]);
    return std::fclose(file) == 0 ? 0 : 5;
}
