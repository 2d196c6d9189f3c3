// Writes the seed corpus: the example runs every suite shares (tests/support/Examples.h), each
// in the fuzz target's byte layout, and checks that every file decodes back to
// its texts. Usage: fuzz_seeds DIRECTORY
//
// With --show FILE… it prints what each file decodes to instead, as the
// target sees it before cutting the data to its size bound.

#include "FuzzInput.h"

#include "Examples.h"
#include "OpLog.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

bool Write(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && std::string(argv[1]) == "--show") {
        for (int a = 2; a < argc; ++a) {
            std::ifstream file(argv[a], std::ios::binary);
            const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
            const Fuzz::Inputs in = Fuzz::Decode(bytes.data(), bytes.size());
            std::printf("%s\n  data text: \"%s\"\n  key text:  \"%s\"\n", argv[a],
                        Testing::Printable(in.data).c_str(), Testing::Printable(in.keyLength).c_str());
        }
        return 0;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIRECTORY | --show FILE...\n", argv[0]);
        return 2;
    }
    int failures = 0;
    for (const Testing::ExampleInput& seed : Testing::AllExampleInputs()) {
        const auto bytes = Fuzz::Encode(seed.data, seed.key);
        const Fuzz::Inputs back = Fuzz::Decode(bytes.data(), bytes.size());
        if (back.data != seed.data || back.keyLength != seed.key) {
            std::fprintf(stderr, "%s does not decode to its own texts\n", seed.name);
            ++failures;
            continue;
        }
        if (!Write(std::string(argv[1]) + "/" + seed.name, bytes)) {
            std::fprintf(stderr, "cannot write %s\n", seed.name);
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
