// A small program for the automation tests: writes the arguments after the first to the file that
// the first names, each followed by a NUL byte, so a test sees exactly what it was started with.
// It writes to a side file and renames it, so the file appears complete or not at all.
#include <cstdio>
#include <string>

int main(int argc, char *argv[])
{
    if (argc < 2)
        return 2;
    const std::string target = argv[1];
    const std::string partial = target + ".partial";
    std::FILE *out = std::fopen(partial.c_str(), "wb");
    if (!out)
        return 1;
    for (int i = 2; i < argc; ++i) {
        std::fputs(argv[i], out);
        std::fputc('\0', out);
    }
    if (std::fclose(out) != 0)
        return 1;
    return std::rename(partial.c_str(), target.c_str()) == 0 ? 0 : 1;
}
