#pragma once

#include "base/Result.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace mirel::skeleton {

/// A growable byte buffer with one position for reading and writing. Numbers are big-endian; a text is its
/// UTF-8 byte count as 16 bits, then the bytes. A read past the end throws `ByteBuffer::EndOfData`, which the
/// readers of whole files turn into a failed `Result`.
class ByteBuffer {
public:
    struct EndOfData : std::runtime_error {
        EndOfData() : std::runtime_error("the data ends early") {}
    };

    ByteBuffer() = default;
    explicit ByteBuffer(std::string bytes) : _bytes(std::move(bytes)) {}

    const std::string& bytes() const { return _bytes; }
    std::size_t position() const { return _position; }
    void setPosition(std::size_t position) { _position = std::min(position, _bytes.size()); }
    std::size_t bytesAvailable() const { return _bytes.size() - _position; }

    void writeUint8(std::uint8_t value);
    void writeUint16(std::uint16_t value);
    void writeInt32(std::int32_t value);
    void writeFloat(float value);
    void writeDouble(double value);
    /// Throws for a text longer than 65,535 bytes, which the form cannot hold.
    void writeText(std::string_view text);

    std::uint8_t readUint8();
    std::uint16_t readUint16();
    std::int32_t readInt32();
    float readFloat();
    double readDouble();
    std::string readText();

private:
    void write(std::uint64_t value, int bytes);
    std::uint64_t read(int bytes);

    std::string _bytes;
    std::size_t _position = 0;
};

/// What writes itself into a `ByteBuffer` and reads itself back.
class ISerialize {
public:
    virtual ~ISerialize() = default;
    virtual void serialize(ByteBuffer& buffer) const = 0;
    /// Fails as a whole when the data ends early or is malformed.
    virtual Result<> deserialize(ByteBuffer& buffer) = 0;
};

} // namespace mirel::skeleton
