// Watches the screen of an Xvfb started with -fbdir, as often as it can, and
// prints a line for every picture whose window green (the game's client
// area) differs from the one before: milliseconds since the start, the
// number of green pixels and their bounding box. The pictures a player sees
// are whole only when every such line is the windowed game or the game
// filling the screen; a line of anything else is a broken frame.
// Usage: frame_watch <Xvfb_screen0> <seconds> <RRGGBB>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {
// The header of an XWD file: big-endian 32-bit fields, in this order.
enum HeaderField { HeaderSize = 0, Width = 4, Height = 5, BitsPerPixel = 11, BytesPerLine = 12, ColourCount = 19 };
constexpr size_t ColourEntryBytes = 12;

uint32_t field(const unsigned char *file, HeaderField index)
{
    const unsigned char *p = file + 4 * index;
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

struct Summary {
    long count = 0;
    int left = 0, top = 0, right = -1, bottom = -1;
    bool operator==(const Summary &) const = default;
};

Summary summarise(const unsigned char *pixels, int width, int height, size_t stride, uint32_t colour)
{
    Summary s;
    s.left = width;
    s.top = height;
    for (int y = 0; y < height; ++y) {
        const auto *row = reinterpret_cast<const uint32_t *>(pixels + y * stride);
        for (int x = 0; x < width; ++x) {
            if ((row[x] & 0xFFFFFF) != colour)
                continue;
            ++s.count;
            s.left = std::min(s.left, x);
            s.right = std::max(s.right, x);
            s.top = std::min(s.top, y);
            s.bottom = std::max(s.bottom, y);
        }
    }
    return s;
}
} // namespace

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: frame_watch <Xvfb_screen0> <seconds> <RRGGBB>\n");
        return 2;
    }
    const int fd = open(argv[1], O_RDONLY);
    struct stat info {};
    if (fd < 0 || fstat(fd, &info) != 0) {
        std::perror(argv[1]);
        return 2;
    }
    const auto *file = static_cast<const unsigned char *>(mmap(nullptr, info.st_size, PROT_READ, MAP_SHARED, fd, 0));
    if (file == MAP_FAILED || field(file, BitsPerPixel) != 32) {
        std::fprintf(stderr, "%s: not a 32-bit screen\n", argv[1]);
        return 2;
    }
    const int width = static_cast<int>(field(file, Width)), height = static_cast<int>(field(file, Height));
    const unsigned char *pixels = file + field(file, HeaderSize) + ColourEntryBytes * field(file, ColourCount);
    const uint32_t colour = static_cast<uint32_t>(std::strtoul(argv[3], nullptr, 16));
    const auto start = std::chrono::steady_clock::now();
    const auto end = start + std::chrono::milliseconds(static_cast<long>(std::atof(argv[2]) * 1000));
    Summary last{-1};
    while (std::chrono::steady_clock::now() < end) {
        const Summary now = summarise(pixels, width, height, field(file, BytesPerLine), colour);
        if (!(now == last)) {
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
            std::printf("%lld %ld %dx%d+%d+%d\n", static_cast<long long>(ms.count()), now.count,
                        now.right - now.left + 1, now.bottom - now.top + 1, now.left, now.top);
            std::fflush(stdout);
            last = now;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return 0;
}
