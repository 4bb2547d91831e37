// Runs a fuzz target over its stored corpus without libFuzzer, so that any
// compiler builds it and an input that once crashed keeps being tried.
// Arguments are files or folders of inputs; every regular file counts.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> inputsOf(const fs::path &argument)
{
    std::vector<fs::path> inputs;
    if (fs::is_directory(argument)) {
        for (const fs::directory_entry &entry : fs::directory_iterator(argument)) {
            if (entry.is_regular_file())
                inputs.push_back(entry.path());
        }
        // Directory order differs between file systems; a fixed order
        // makes a failure repeat the same way everywhere.
        std::sort(inputs.begin(), inputs.end());
    } else if (fs::is_regular_file(argument)) {
        inputs.push_back(argument);
    }
    return inputs;
}

bool readInput(const fs::path &path, std::vector<char> &bytes)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s CORPUS-DIR-OR-FILE...\n", argv[0]);
        return 2;
    }
    size_t replayed = 0;
    for (int i = 1; i < argc; ++i) {
        const std::vector<fs::path> inputs = inputsOf(argv[i]);
        if (inputs.empty()) {
            // A missing or empty corpus would pass without trying anything.
            std::fprintf(stderr, "no inputs in %s\n", argv[i]);
            return 1;
        }
        for (const fs::path &path : inputs) {
            std::vector<char> bytes;
            if (!readInput(path, bytes)) {
                std::fprintf(stderr, "cannot read %s\n", path.c_str());
                return 1;
            }
            // Named before the run: a crash inside it says nothing else.
            std::fprintf(stderr, "input %s (%zu bytes)\n", path.c_str(), bytes.size());
            std::fflush(stderr);
            // An allocation of exactly the input's size, as libFuzzer
            // gives, so a read past its end is a read past the block.
            const std::unique_ptr<uint8_t[]> data(new uint8_t[std::max<size_t>(bytes.size(), 1)]);
            std::copy(bytes.begin(), bytes.end(), data.get());
            const int result = LLVMFuzzerTestOneInput(data.get(), bytes.size());
            if (result != 0 && result != -1) {
                std::fprintf(stderr, "%s: the target returned %d\n", path.c_str(), result);
                return 1;
            }
            ++replayed;
        }
    }
    std::printf("replayed %zu inputs\n", replayed);
    return 0;
}
