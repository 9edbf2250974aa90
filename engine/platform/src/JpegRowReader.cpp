#include "engine/platform/JpegRowReader.h"

#include <SDL.h>

// jpeglib.h expects the C library's FILE and size_t declared before it.
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>

#include <algorithm>

#include "engine/platform/PictureShrinker.h"

namespace engine {
namespace {

// A progressive file may split its picture into any number of scans, each a pass over every
// coefficient; real encoders write a dozen at most.
constexpr int kMostScans = 100;

// libjpeg's state for one decoding, and where an error jumps back to. Plain C data only: a jump
// out of libjpeg skips no destructor.
struct Session {
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    jpeg_progress_mgr progress;
    std::jmp_buf escape;
    char message[JMSG_LENGTH_MAX];
};

Session& sessionOf(j_common_ptr info)
{
    return *static_cast<Session*>(info->client_data);
}

[[noreturn]] void leaveWith(j_common_ptr info, const char* message)
{
    Session& session = sessionOf(info);
    std::snprintf(session.message, sizeof session.message, "%s", message);
    std::longjmp(session.escape, 1);
}

// libjpeg's error_exit must not return: back to the decoding's start, with libjpeg's own words.
[[noreturn]] void leaveOnError(j_common_ptr info)
{
    char message[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, message);
    leaveWith(info, message);
}

// A warning means data cut short or corrupt, which libjpeg would paper over with grey: refused.
// Trace messages (level 0 and up) are ignored.
void leaveOnWarning(j_common_ptr info, int level)
{
    if (level < 0) {
        leaveOnError(info);
    }
}

void keepQuiet(j_common_ptr) {}

void limitScans(j_common_ptr info)
{
    if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMostScans) {
        leaveWith(info, "more scans than any encoder writes");
    }
}

// The bytes libjpeg may take for itself: a progressive file keeps every coefficient (up to six
// bytes a pixel), a baseline one a few rows.
long mostWorkingBytes(int width, int height)
{
    constexpr long kBytesPerPixel = 8;
    constexpr long kSlack = 1024L * 1024L;
    return static_cast<long>(width) * height * kBytesPerPixel + kSlack;
}

// Every libjpeg call, between the one setjmp and any longjmp back to it. Nothing in this frame has
// a destructor and everything libjpeg changes lives in `session`, so the jump is sound.
bool decodeRows(Session& session, const unsigned char* bytes, unsigned long size, int width, int height,
                std::uint8_t* row, JpegRowReader::RowSink each, void* sink)
{
    jpeg_decompress_struct& info = session.info;
    if (setjmp(session.escape) != 0) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = mostWorkingBytes(width, height);
    info.progress = &session.progress;
    jpeg_mem_src(&info, bytes, size);
    jpeg_read_header(&info, TRUE);
    if (static_cast<long>(info.image_width) != width || static_cast<long>(info.image_height) != height) {
        leaveWith(reinterpret_cast<j_common_ptr>(&info), "its frame is another size than its header said");
    }
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    if (info.output_components != 3) {
        leaveWith(reinterpret_cast<j_common_ptr>(&info), "it does not decode to RGB");
    }
    while (info.output_scanline < info.output_height) {
        const int y = static_cast<int>(info.output_scanline);
        JSAMPROW rows[] = {row};
        jpeg_read_scanlines(&info, rows, 1);
        each(sink, y, row);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

// Source rows arriving in order, shrunk into `out` as soon as the two a new row mixes are in:
// only the last two source rows are kept.
struct ShrinkingRows {
    const PictureShrinker& shrinker;
    SDL_Surface* out;
    int sourceHeight;
    std::size_t rowBytes;
    std::vector<std::uint8_t> lastTwo;
    int nextRow = 0;

    const std::uint8_t* kept(int y) const { return lastTwo.data() + static_cast<std::size_t>(y % 2) * rowBytes; }
};

void shrinkRow(void* sink, int y, const std::uint8_t* rgb)
{
    ShrinkingRows& rows = *static_cast<ShrinkingRows*>(sink);
    std::memcpy(rows.lastTwo.data() + static_cast<std::size_t>(y % 2) * rows.rowBytes, rgb, rows.rowBytes);
    // Rows are written as soon as their lower source row is in, so the one above it is still kept.
    while (rows.nextRow < rows.out->h && rows.shrinker.lowerSourceRowOf(rows.nextRow) <= y) {
        const int lower = rows.shrinker.lowerSourceRowOf(rows.nextRow);
        const int upper = rows.sourceHeight > 1 ? lower - 1 : lower;
        auto* out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(rows.out->pixels) +
                                                     static_cast<std::size_t>(rows.nextRow) * static_cast<std::size_t>(rows.out->pitch));
        rows.shrinker.writeRow(rows.nextRow, rows.kept(upper), rows.kept(lower), out);
        ++rows.nextRow;
    }
}

}  // namespace

bool JpegRowReader::readRows(const std::vector<unsigned char>& bytes, int width, int height, RowSink each, void* sink,
                             std::string& failure)
{
    if (width <= 0 || height <= 0) {
        failure = "it declares no pixels";
        return false;
    }
    Session session{};
    // Kept by jpeg_create_decompress, so an error while it runs finds its way back too.
    session.info.client_data = &session;
    session.info.err = jpeg_std_error(&session.errors);
    session.errors.error_exit = leaveOnError;
    session.errors.emit_message = leaveOnWarning;
    session.errors.output_message = keepQuiet;
    session.progress.progress_monitor = limitScans;
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 3u);
    if (!decodeRows(session, bytes.data(), static_cast<unsigned long>(bytes.size()), width, height, row.data(), each,
                    sink)) {
        failure = session.message;
        return false;
    }
    return true;
}

SDL_Surface* JpegRowReader::readShrunk(const std::vector<unsigned char>& bytes, int sourceWidth, int sourceHeight,
                                       int width, int height, std::string& failure)
{
    width = std::clamp(width, 1, std::max(1, sourceWidth));
    height = std::clamp(height, 1, std::max(1, sourceHeight));
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) {
        failure = "no memory left to shrink it";
        return nullptr;
    }
    constexpr int kRgbBytes = 3;
    const PictureShrinker shrinker(sourceWidth, sourceHeight, kRgbBytes, width, height);
    const std::size_t rowBytes = static_cast<std::size_t>(std::max(1, sourceWidth)) * kRgbBytes;
    ShrinkingRows rows{shrinker, out, sourceHeight, rowBytes, std::vector<std::uint8_t>(2 * rowBytes)};
    if (!readRows(bytes, sourceWidth, sourceHeight, shrinkRow, &rows, failure) || rows.nextRow != height) {
        if (failure.empty()) {
            failure = "it ended before its last row";
        }
        SDL_FreeSurface(out);
        return nullptr;
    }
    return out;
}

}  // namespace engine
