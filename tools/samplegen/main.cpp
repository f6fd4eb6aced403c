// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/samplegen/SampleSet.h"

#include <cstdio>
#include <exception>
#include <fstream>

// Writes the sample voice set to the file named by the only argument.
int main(int argc, char** argv)
{
    // Exit code 2 means wrong usage; 1 means that encoding or writing failed.
    if (argc != 2) {
        std::fputs("usage: sonavik-samplegen OUT\n", stderr);
        return 2;
    }
    try {
        // The whole set is built before the file is opened, so an encoding error leaves an
        // existing file untouched.
        const std::string set = sonavik::samplegen::sampleSet();
        std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
        // The flush brings out write errors that buffering would otherwise hide until after
        // success was reported.
        if (!out.write(set.data(), static_cast<std::streamsize>(set.size())) || !out.flush()) {
            std::fprintf(stderr, "sonavik-samplegen: cannot write %s\n", argv[1]);
            return 1;
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "sonavik-samplegen: %s\n", error.what());
        return 1;
    }
    // Numbers start at 1 and follow the order of the voices in the file.
    int number = 0;
    for (const auto& voice : sonavik::samplegen::sampleVoices())
        std::printf("%d %s %d Hz %d ch %.1f s\n", ++number, sonavik::samplegen::codecName(voice.codec), voice.rate,
                    voice.channels, voice.shape.seconds);
    return 0;
}
