// Build step: writes the application icon as PNG files, one per size.
//   make_icon OUT_DIR SIZE...   ->  OUT_DIR/<SIZE>x<SIZE>/orbit-miners.png
#include <stb/stb_image_write.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/AppIcon.h"

// Handles the sizes in order and stops at the first failure, leaving icons already written in
// place. Exit code 2 means bad arguments, 1 a file that could not be written.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_icon OUT_DIR SIZE...\n");
        return 2;
    }
    for (int i = 2; i < argc; ++i) {
        // atoi gives 0 for text that is no number, which the range check then rejects.
        const int size = std::atoi(argv[i]);
        if (size < 8 || size > 1024) {
            std::fprintf(stderr, "make_icon: bad size %s\n", argv[i]);
            return 2;
        }
        const std::string dir =
            std::string(argv[1]) + "/" + std::to_string(size) + "x" + std::to_string(size);
        std::filesystem::create_directories(dir);
        const auto px = om::DrawAppIcon(size);
        const std::string path = dir + "/orbit-miners.png";
        // Four bytes a pixel and no padding between rows: at size 48 a row is 192 bytes.
        if (!stbi_write_png(path.c_str(), size, size, 4, px.data(), size * 4)) {
            std::fprintf(stderr, "make_icon: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
