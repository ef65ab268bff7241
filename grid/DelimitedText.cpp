// The delimited-text reader: encoding sniffing and the per-character field
// machine.
#include "grid/DelimitedText.h"

#include <cstdint>
#include <cstring>

#include "base/Exception.h"

namespace ad::grid {

namespace {

// Ansi bytes map one to one onto char16_t, so byte 0xE9 becomes U+00E9; UTF-16 is chosen only by a
// byte order mark.
enum class TEncoding { Ansi, Utf16LE, Utf16BE };

// Hands out characters from the source in blocks. A UTF-16 source that ends
// in half a unit is a read error.
class TCharReader {
public:
    // The first block is read up front so the byte order mark can be checked; fewer than two
    // bytes, or any other first pair, leaves the source as Ansi.
    explicit TCharReader(TStream& source) : source_(source) {
        Fill();
        if (end_ - pos_ >= 2) {
            if (buffer_[0] == 0xFF && buffer_[1] == 0xFE) encoding_ = TEncoding::Utf16LE;
            else if (buffer_[0] == 0xFE && buffer_[1] == 0xFF) encoding_ = TEncoding::Utf16BE;
            // Skipping the two mark bytes keeps them out of the first field.
            if (encoding_ != TEncoding::Ansi) pos_ = 2;
        }
    }

    bool Next(char16_t& c) {
        std::size_t unit = encoding_ == TEncoding::Ansi ? 1 : 2;
        // A refill happens only when less than one whole unit is left; the leftover byte is kept,
        // so a unit split across two reads is joined.
        if (end_ - pos_ < unit) {
            Fill();
            if (end_ == pos_) return false;
            if (end_ - pos_ < unit) throw EReadError("Read beyond end of file: the text ends in half a character");
        }
        if (encoding_ == TEncoding::Ansi) c = buffer_[pos_];
        else if (encoding_ == TEncoding::Utf16LE) c = static_cast<char16_t>(buffer_[pos_] | (buffer_[pos_ + 1] << 8));
        else c = static_cast<char16_t>((buffer_[pos_] << 8) | buffer_[pos_ + 1]);
        pos_ += unit;
        return true;
    }

private:
    void Fill() {
        std::size_t left = end_ - pos_;
        // The unread tail moves to the front before topping up, and the loop keeps reading until
        // the buffer is full or Read returns 0, so a short read is not taken for the end.
        std::memmove(buffer_, buffer_ + pos_, left);
        pos_ = 0;
        end_ = left;
        while (end_ < sizeof buffer_) {
            std::size_t n = source_.Read(buffer_ + end_, sizeof buffer_ - end_);
            if (n == 0) break;
            end_ += n;
        }
    }

    TStream& source_;
    std::uint8_t buffer_[65536];
    std::size_t pos_ = 0, end_ = 0;
    TEncoding encoding_ = TEncoding::Ansi;
};

}  // namespace

// Flattened: the per-character appends stay inlined however large the unit
// this is compiled in grows (a library compiled in batches of sources).
[[gnu::flatten]] void ParseDelimitedText(TStream& source, char16_t Separator, int SkipLines, char16_t LineBreakChar,
                        IDelimitedSink& sink) {
    TCharReader reader(source);
    std::u16string field;
    int quotes = 0;
    bool lineStart = true;
    // row and col start at -1 so the first stored row and field become 0; linesSeen counts every
    // line, skipped ones included.
    int linesSeen = 0, row = -1, col = -1;

    auto store = [&](bool progress) {
        quotes = 0;
        if (lineStart) {
            lineStart = false;
            // A line's row is opened by its first field, and only once SkipLines lines have gone
            // by; linesSeen is already advanced when the test below runs, so its > matches this
            // >=.
            if (linesSeen >= SkipLines) {
                sink.AddRow();
                ++row;
            }
            ++linesSeen;
            col = -1;
        }
        ++col;
        if (linesSeen > SkipLines) {
            sink.SetCellText(col, row, field);
            if (progress) sink.LoadProgress(col, row);
        }
        field.clear();
    };

    char16_t c;
    while (reader.Next(c)) {
        // The separator is tested before every other character, so a separator equal to the quote
        // or a line-end character takes their place.
        if (c == Separator) {
            if (quotes % 2 == 1) {
                field.push_back(c);
            } else {
                store(true);
            }
        } else if (c == LineBreakChar) {
            field += u"\r\n";
        } else if (c == u'"') {
            ++quotes;
            // Opening quotes are dropped; a quote is kept when it makes the count odd and the
            // field has text, as with a doubled quote inside quotes, or when it is the third of a
            // run. A quote after unquoted text is kept and starts quoting, so ab"c;d stays one
            // field.
            if (quotes % 2 == 1 && (!field.empty() || quotes == 3)) field.push_back(u'"');
        } else if (c == u'\r') {
            // ignored, also inside quotes
        } else if (c == u'\n') {
            // LF ends the field and the line even inside quotes; store resets the quote count, so
            // quoting never spans lines.
            store(true);
            lineStart = true;
        } else {
            field.push_back(c);
        }
    }
    // Only a non-empty field is stored at the end, so a trailing separator or newline adds
    // nothing, and this field reports no progress.
    if (!field.empty()) store(false);
}

}  // namespace ad::grid
