/*
 * Reads and writes numbers and texts at one shared position in a byte string. The typed methods
 * convert to or from unsigned bit patterns and leave the byte order to `write` and `read`. What
 * was just written can be read back only after `setPosition` moves back to it.
 */
#include "skeleton/stickPeople/src/ByteBuffer.h"

#include <bit>
#include <stdexcept>

namespace mirel::skeleton {

// Takes the highest byte first: 0x1234 in 2 bytes goes out as 0x12, 0x34.
void ByteBuffer::write(std::uint64_t value, int bytes) {
    std::string out;
    for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8)
        out.push_back(char(value >> shift & 0xFF));
    // Overwrites what lies ahead and appends the rest: 4 bytes written with 1 left replace that
    // one and grow the buffer by 3.
    _bytes.replace(_position, std::min(out.size(), _bytes.size() - _position), out);
    _position += out.size();
}

std::uint64_t ByteBuffer::read(int bytes) {
    // Checked before the first byte, so a failed read leaves the position alone.
    if (bytesAvailable() < std::size_t(bytes))
        throw EndOfData();
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value = value << 8 | static_cast<unsigned char>(_bytes[_position++]);
    return value;
}

void ByteBuffer::writeUint8(std::uint8_t value) {
    write(value, 1);
}

void ByteBuffer::writeUint16(std::uint16_t value) {
    write(value, 2);
}

void ByteBuffer::writeInt32(std::int32_t value) {
    write(std::uint32_t(value), 4);
}

void ByteBuffer::writeFloat(float value) {
    write(std::bit_cast<std::uint32_t>(value), 4);
}

void ByteBuffer::writeDouble(double value) {
    write(std::bit_cast<std::uint64_t>(value), 8);
}

void ByteBuffer::writeText(std::string_view text) {
    // Checked before the length goes out, so a refused text leaves the buffer unchanged.
    if (text.size() > 0xFFFF)
        throw std::length_error("a text of more than 65535 bytes");
    writeUint16(std::uint16_t(text.size()));
    _bytes.replace(_position, std::min(text.size(), _bytes.size() - _position), text);
    _position += text.size();
}

std::uint8_t ByteBuffer::readUint8() {
    return std::uint8_t(read(1));
}

std::uint16_t ByteBuffer::readUint16() {
    return std::uint16_t(read(2));
}

std::int32_t ByteBuffer::readInt32() {
    return std::bit_cast<std::int32_t>(std::uint32_t(read(4)));
}

float ByteBuffer::readFloat() {
    return std::bit_cast<float>(std::uint32_t(read(4)));
}

double ByteBuffer::readDouble() {
    return std::bit_cast<double>(read(8));
}

std::string ByteBuffer::readText() {
    const std::size_t length = readUint16();
    // The length has already been consumed when this throws.
    if (bytesAvailable() < length)
        throw EndOfData();
    std::string text = _bytes.substr(_position, length);
    _position += length;
    return text;
}

} // namespace mirel::skeleton
