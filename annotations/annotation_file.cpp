#include "annotations/annotation_file.h"

#include <algorithm>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "mapbase/number_text.h"

namespace {

constexpr char kHeader[] = "\"X-axis\",\"Y-axis\",\"Level\",\"Comments\"\r\n";

// The digits of a whole number as TextFromNumber writes it, when `text` is one already: blanks, an
// optional "-", then up to 15 digits without a leading 0 (or a lone "0"). A save writes tens of
// thousands of numbers, nearly all of them so, and the long way through a real number is slow.
std::string_view PlainWholeNumber(std::string_view text) {
    size_t n = text.size(), sign = 0;
    while (sign < n && text[sign] == ' ') {
        ++sign;
    }
    size_t first = sign < n && text[sign] == '-' ? sign + 1 : sign, end = first;
    while (end < n && text[end] >= '0' && text[end] <= '9') {
        ++end;
    }
    size_t digits = end - first;
    bool whole =
        end == n && digits > 0 && digits <= kNumberDigits && (text[first] != '0' || (digits == 1 && first == sign));
    return whole ? text.substr(sign) : std::string_view();
}

// A number as the file writes it: PlainTextFromNumber's text (12, -1, 2.5). `spare` holds the text
// when it is not the number's own.
std::string_view NumberField(const std::string& text, std::string& spare) {
    if (std::string_view plain = PlainWholeNumber(text); !plain.empty()) {
        return plain;
    }
    spare = PlainTextFromNumber(NumberFromText(text), kNumberDigits);
    return spare;
}

// Writes the file into a buffer that has room for what is written; in 16-byte steps where the
// compiler targets SSE2, which may write up to 16 bytes beyond what they keep (kSlack).
class FileWriter {
public:
    static constexpr size_t kSlack = 16;

    explicit FileWriter(char* at) : at_(at) {}
    char* At() const { return at_; }

    void Put(std::string_view text) {
        for (char c : text) {
            *at_++ = c;
        }
    }
    void Put(char c) { *at_++ = c; }

    // The text in double quotes, a double quote inside it doubled, so that it cannot end the text
    // early.
    void PutQuoted(std::string_view text) {
        *at_++ = '"';
        const char* in = text.data();
        size_t left = text.size();
#ifdef __SSE2__
        const __m128i quote = _mm_set1_epi8('"');
        while (left >= 16) {  // sixteen bytes copied; kept up to and with the first quote among them
            __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(at_), bytes);
            auto quotes = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, quote)));
            size_t kept = quotes == 0 ? 16 : static_cast<size_t>(__builtin_ctz(quotes)) + 1;
            in += kept;
            at_ += kept;
            left -= kept;
            if (quotes != 0) {
                *at_++ = '"';
            }
        }
#endif
        for (; left > 0; --left) {
            char c = *in++;
            *at_++ = c;
            if (c == '"') {
                *at_++ = '"';
            }
        }
        *at_++ = '"';
    }

private:
    char* at_;
};

}  // namespace

int CountLines(std::string_view bytes) {
    int lines = 0;
    bool rest = false;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' || bytes[i] == '\n') {
            ++lines;
            rest = false;
            if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
                ++i;
            }
        } else {
            rest = true;
        }
    }
    return lines + (rest ? 1 : 0);
}

std::string FieldReader::Next() {
    while (At(' ')) {
        ++pos_;
    }
    if (pos_ == bytes_.size()) {
        return {};
    }
    std::string field = At('"') ? QuotedText() : PlainText();
    SkipSeparator();
    return field;
}

std::string FieldReader::QuotedText() {
    std::string text;
    for (++pos_; pos_ < bytes_.size(); ++pos_) {
        if (bytes_[pos_] == '"') {
            ++pos_;
            if (!At('"')) {  // the closing quote; a doubled one is a quote of the text
                break;
            }
        }
        text += bytes_[pos_];
    }
    while (At(' ') || At('\t') || At('\n')) {
        ++pos_;
    }
    return text;
}

std::string FieldReader::PlainText() {
    std::string text;
    for (; pos_ < bytes_.size() && bytes_[pos_] != ',' && bytes_[pos_] != '\r' && bytes_[pos_] != '\n'; ++pos_) {
        if (bytes_[pos_] != '\t') {
            text += bytes_[pos_];
        }
    }
    return text;
}

void FieldReader::SkipSeparator() {
    if (At(',') || At('\n')) {
        ++pos_;
    } else if (At('\r')) {
        ++pos_;
        if (At('\n')) {
            ++pos_;
        }
    }
}

AnnotationTable TableFromFile(std::string_view bytes) {
    int lines = CountLines(bytes);
    AnnotationTable table;
    table.Create(lines);
    FieldReader reader(bytes);
    for (int i = 0; i < 4; ++i) {
        reader.Next();  // the header, whatever it holds
    }
    for (int row = 1; row < lines; ++row) {
        AnnotationRow& r = table.Row(row);
        r.x = reader.Next();
        r.y = reader.Next();
        r.level = reader.Next();
        r.comments = reader.Next();
    }
    return table;
}

std::string_view FileFromTable(const AnnotationTable& table, std::vector<char>& buffer) {
    size_t used = 0;
    // Room for `size` more bytes, written from `used` on.
    auto reserve = [&](size_t size) {
        if (buffer.size() < used + size + FileWriter::kSlack) {
            buffer.resize(std::max(2 * buffer.size(), used + size + FileWriter::kSlack));
        }
    };
    reserve(sizeof kHeader);
    FileWriter writer(buffer.data());
    writer.Put(std::string_view(kHeader, sizeof kHeader - 1));
    std::string spare[3];
    for (int i = 1; i <= table.RowLimit(); ++i) {
        const AnnotationRow& row = table.Row(i);
        if (!row.InUse()) {
            continue;
        }
        std::string_view x = NumberField(row.x, spare[0]), y = NumberField(row.y, spare[1]),
                         level = NumberField(row.level, spare[2]);
        used = writer.At() - buffer.data();
        reserve(x.size() + y.size() + level.size() + 2 * row.comments.size() + 8);  // every quote doubled
        writer = FileWriter(buffer.data() + used);
        writer.Put(x);
        writer.Put(',');
        writer.Put(y);
        writer.Put(',');
        writer.Put(level);
        writer.Put(',');
        writer.PutQuoted(row.comments);
        writer.Put("\r\n");
    }
    return std::string_view(buffer.data(), writer.At() - buffer.data());
}

std::string FileFromTable(const AnnotationTable& table) {
    std::vector<char> buffer;
    return std::string(FileFromTable(table, buffer));
}

bool IsWholeNotesFile(std::string_view bytes) {
    return FileFromTable(TableFromFile(bytes)) == bytes;
}
