/*
 * Turns single property changes of the board into text lines and gathers them in a memory buffer,
 * which goes to the output stream in large pieces. A change picks its element by slot, reads the
 * new value back from the form and formats it through the small append and name helpers. The
 * writer holds only a reference to the stream, and its destructor flushes, so the stream must
 * outlive the writer.
 */
#include "app/sim/board_log.h"

#include <charconv>

namespace forest::sim {

// The longest value, -9223372036854775808, takes 20 characters, so 24 are enough. to_chars writes
// no terminating null, hence the append up to its end pointer.
void appendNumber(std::string& s, std::int64_t v) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
    s.append(digits, end);
}

namespace {

std::string_view propertyName(Kind kind, Property p) {
    switch (p) {
        case Property::Caption:
            return kind == Kind::Register ? "Text" : "Caption";
        case Property::ForeColor:
            return "ForeColor";
        case Property::BackColor:
            return "BackColor";
        case Property::FillColor:
            return "FillColor";
        case Property::Visible:
            return "Visible";
        case Property::Left:
            return "Left";
        case Property::Width:
            return "Width";
        case Property::Enabled:
            return "Enabled";
        case Property::Picture:
            return "Picture";
    }
    return "?";
}

}  // namespace

// The index is written only when the group has more than one member. The slot must be a valid
// index into ElementTable: a negative one would wrap to a huge value in the cast, which is why
// change() handles the background before calling here.
std::string elementName(int slot) {
    const ElementSpec& e = ElementTable[static_cast<std::size_t>(slot)];
    std::string name(groupName(e.group));
    if (groupSize(e.group) > 1) {
        name += '(';
        appendNumber(name, e.index);
        name += ')';
    }
    return name;
}

void appendJsonString(std::string& out, std::string_view text) {
    static constexpr char Hex[] = "0123456789abcdef";
    out += '"';
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || u == 0x7f) {
            out += "\\u00";
            out += Hex[u >> 4];
            out += Hex[u & 15];
        } else {
            out += c;
        }
    }
    out += '"';
}

std::string hexColour(Colour c) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    // Red is the lowest byte, so 0x0080FF gives FF, 80, 00 and is written as #FF8000.
    const unsigned rgb[3] = {c & 0xFFU, (c >> 8) & 0xFFU, (c >> 16) & 0xFFU};
    std::string s = "#";
    for (const unsigned v : rgb) {
        s += Hex[v >> 4];
        s += Hex[v & 15];
    }
    return s;
}

// The value is read from the form now, not passed in, so call this after the form has changed and
// before the same property changes again.
void BoardLogWriter::change(const GameForm& form, std::int64_t ms, int slot, Property property) {
    appendNumber(buffer_, ms);
    buffer_ += ' ';
    if (slot < 0) {
        buffer_ += "GameForm Picture Image1(";
        appendNumber(buffer_, form.background());
        buffer_ += ")\n";
    } else {
        const ElementSpec& e = ElementTable[static_cast<std::size_t>(slot)];
        const Ref r{e.group, e.index};
        buffer_ += elementName(slot);
        buffer_ += ' ';
        buffer_ += propertyName(e.kind, property);
        buffer_ += ' ';
        switch (property) {
            case Property::Caption:
                appendJsonString(buffer_, form.caption(r));
                break;
            case Property::ForeColor:
                buffer_ += hexColour(form.foreColor(r));
                break;
            case Property::BackColor:
                buffer_ += hexColour(form.backColor(r));
                break;
            case Property::FillColor:
                buffer_ += hexColour(form.fillColor(r));
                break;
            case Property::Visible:
                buffer_ += form.visible(r) ? "True" : "False";
                break;
            case Property::Enabled:
                buffer_ += form.enabled(r) ? "True" : "False";
                break;
            case Property::Left:
                appendNumber(buffer_, form.left(r));
                break;
            case Property::Width:
                appendNumber(buffer_, form.width(r));
                break;
            case Property::Picture:
                break;
        }
        buffer_ += '\n';
    }
    // Tested only after a complete line, so a flush from here never splits one.
    if (buffer_.size() > (1 << 16)) flush();
}

// Hands the text to the stream but neither flushes the stream nor checks its state; that is left
// to the stream's owner.
void BoardLogWriter::flush() {
    out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    buffer_.clear();
}

}  // namespace forest::sim
