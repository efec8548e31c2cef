/*
 * Makes thumbnails of JPEG and PNG files while they decode row by row, so the full-size picture is
 * never held. readRows picks the codec from the file's first bytes and the codec drives a
 * PictureRows sink: begin once with the declared size, the size of the rows it will deliver and
 * the orientation, then addRow for each row unless begin returned false. Shrinker box-averages the
 * rows into the target size and builds the Image in finish. SizeReader keeps only the declared
 * size and stops the decode at begin.
 */
#include "platform/graphics/Thumbnail.h"

#include "platform/graphics/JpegCodec.h"
#include "platform/graphics/PngCodec.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace gfx {

namespace {

constexpr std::string_view pngSignature{"\x89PNG\r\n\x1a\n", 8};
constexpr std::string_view jpegSignature{"\xFF\xD8\xFF", 3};

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Hands the open file to the decoder its first bytes name; false for any other file.
bool readRows(const std::filesystem::path& file, int side, PictureRows& rows) {
    std::error_code error;
    // The size is taken before the file is opened and goes to the codecs; if either step fails the
    // file counts as unreadable.
    auto length = std::filesystem::file_size(file, error);
    std::unique_ptr<std::FILE, FileCloser> stream(std::fopen(file.c_str(), "rb"));
    if (error || !stream)
        return false;
    char start[8] = {};
    // A file shorter than eight bytes gives a shorter head, so starts_with compares only the bytes
    // actually read.
    std::string_view head(start, std::fread(start, 1, sizeof start, stream.get()));
    // The codecs read from the file's start, so the peeked bytes are put back.
    std::rewind(stream.get());
    if (head.starts_with(pngSignature))
        return readPngRows(stream.get(), length, rows);
    if (head.starts_with(jpegSignature))
        return readJpegRows(stream.get(), length, side, rows);
    return false;
}

// Averages the rows into a smaller picture: each pixel the mean of the source pixels that fall in its cell.
class Shrinker : public PictureRows {
public:
    Shrinker(int side, std::uint64_t maximumPixels) : m_side(side), m_maximumPixels(maximumPixels) {}

    // Pictures over the pixel cap stop the decode here as TooLarge. The scale fits the longer
    // declared side into the square and never exceeds 1: 4000×3000 at side 200 gives 0.05 and a
    // 200×150 target. That target is then clamped to the size of the delivered rows, which the
    // decoder may already have reduced.
    bool begin(PictureSize declared, PictureSize rows, ImageOrientation orientation) override {
        m_result.pictureSize = declared;
        if (declared.pixels() > m_maximumPixels) {
            m_result.status = Thumbnail::Status::TooLarge;
            return false;
        }
        double scale = std::min(1.0, double(m_side) / std::max(declared.width, declared.height));
        m_target = {std::clamp(int(std::lround(declared.width * scale)), 1, rows.width),
                    std::clamp(int(std::lround(declared.height * scale)), 1, rows.height)};
        m_source = rows;
        m_orientation = orientation;
        m_columnOf.resize(size_t(rows.width));
        m_cellWidths.assign(size_t(m_target.width), 0);
        // Source columns map proportionally onto target columns: 10 columns onto 4 give
        // 0,0,0,1,1,2,2,2,3,3, so the cell widths are 3,2,3,2.
        for (int x = 0; x < rows.width; ++x) {
            m_columnOf[size_t(x)] = int(std::int64_t(x) * m_target.width / rows.width);
            ++m_cellWidths[size_t(m_columnOf[size_t(x)])];
        }
        m_sums.assign(size_t(m_target.width) * 4, 0);
        m_pixels.reserve(size_t(m_target.width) * size_t(m_target.height) * 4);
        return true;
    }

    void addRow(std::uint8_t const* words) override {
        // Rows map onto target rows in the same way; when a row belongs to a new target row, the
        // sums gathered so far are written out first.
        int targetRow = int(std::int64_t(m_rowsSeen) * m_target.height / m_source.height);
        if (targetRow != m_currentRow)
            flushRow();
        m_currentRow = targetRow;
        ++m_rowsInCell;
        ++m_rowsSeen;
        for (int x = 0; x < m_source.width; ++x) {
            std::uint32_t word;
            // memcpy reads the four bytes as one word without an aligned load, and each of the
            // four channels is summed into its own slot of its cell.
            std::memcpy(&word, words + size_t(x) * 4, sizeof word);
            auto* sum = &m_sums[size_t(m_columnOf[size_t(x)]) * 4];
            for (int channel = 0; channel < 4; ++channel)
                sum[channel] += word >> (24 - 8 * channel) & 0xFF;
        }
    }

    // A TooLarge result returns with no flush and no image. Otherwise the last target row is
    // flushed, and the status becomes Made only if the codec reported success and the image is not
    // empty; it stays Unreadable otherwise. upright applies the orientation.
    Thumbnail finish(bool read) {
        if (m_result.status == Thumbnail::Status::TooLarge)
            return std::move(m_result);
        flushRow();
        auto image =
            Image::fromPremultiplied(m_target.width, m_target.height, std::move(m_pixels), 1, m_orientation);
        if (read && !image.isEmpty()) {
            m_result.status = Thumbnail::Status::Made;
            m_result.image = image.upright();
        }
        return std::move(m_result);
    }

private:
    void flushRow() {
        if (m_rowsInCell == 0)
            return;
        for (int x = 0; x < m_target.width; ++x) {
            // Each target pixel averages cell width × rows-in-cell source pixels, rounded to the
            // nearest by adding half the count first: a sum of 7 over 2 pixels gives 4. Each sum
            // is reset for the next row.
            std::uint64_t count = std::uint64_t(m_cellWidths[size_t(x)]) * m_rowsInCell;
            std::uint32_t word = 0;
            for (int channel = 0; channel < 4; ++channel) {
                auto& sum = m_sums[size_t(x) * 4 + size_t(channel)];
                word |= std::uint32_t((sum + count / 2) / count) << (24 - 8 * channel);
                sum = 0;
            }
            // The word's bytes are stored low byte first.
            for (int shift = 0; shift < 32; shift += 8)
                m_pixels.push_back(std::uint8_t(word >> shift));
        }
        m_rowsInCell = 0;
    }

    int m_side;
    std::uint64_t m_maximumPixels;
    Thumbnail m_result;
    PictureSize m_source;
    PictureSize m_target;
    ImageOrientation m_orientation{ImageOrientation::Up};
    // For each source column, the target column it falls in; for each target column, how many fall in it.
    std::vector<int> m_columnOf;
    std::vector<int> m_cellWidths;
    // The sums of the channels of the target row being gathered.
    std::vector<std::uint64_t> m_sums;
    int m_currentRow{0};
    int m_rowsInCell{0};
    int m_rowsSeen{0};
    std::vector<std::uint8_t> m_pixels;
};

// Takes the declared size and stops the reading.
class SizeReader : public PictureRows {
public:
    std::optional<PictureSize> size;

    // Returning false ends the decode after the header, so no rows arrive.
    bool begin(PictureSize declared, PictureSize, ImageOrientation) override {
        size = declared;
        return false;
    }
    void addRow(std::uint8_t const*) override {}
};

} // namespace

// The status comes from the shrinker: TooLarge if begin refused the picture, Made only if the
// codec read the file through, Unreadable otherwise.
Thumbnail Thumbnail::read(const std::filesystem::path& file, int side, std::uint64_t maximumPixels) {
    Shrinker shrinker(side, maximumPixels);
    bool read = readRows(file, side, shrinker);
    return shrinker.finish(read);
}

std::optional<PictureSize> readPictureSize(const std::filesystem::path& file) {
    SizeReader reader;
    // The side matters only to the JPEG codec, and the reading stops at begin anyway.
    readRows(file, 1, reader);
    return reader.size;
}

} // namespace gfx
