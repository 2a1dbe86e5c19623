#pragma once

// The simulated cards as they are stored in the state file: card count,
// every card's registers and a ring of the last register writes. Plain data
// in host byte order, so the file is read and written as one image.

#include <cstddef>
#include <cstdint>
#include <functional>

namespace orvsim {

constexpr std::uint32_t kMaxCards = 16;
constexpr std::uint32_t kRegisterSpace = 32; // bytes of register space per card
constexpr std::uint32_t kInputOffset = 0;    // 16 bits, set from outside the card
constexpr std::uint32_t kLvttlDataOffset = 16;
constexpr std::uint32_t kLvttlDirectionOffset = 17;
constexpr std::size_t kWriteRingSize = 256;

struct WriteRecord {
    std::uint32_t card;
    std::uint32_t offset;
    std::uint8_t value;
    std::uint8_t reserved[3];
};

class SimState {
public:
    // One card, all registers 0, no writes recorded.
    SimState();

    // What a file's bytes are: not ours at all, ours but of another version,
    // ours but damaged (short, long, or a checksum that fails), or intact.
    enum class ImageKind { Foreign, OtherVersion, Damaged, Intact };
    static ImageKind classify(const void* data, std::size_t size);
    void seal(); // stamps the checksum before the image is stored

    std::uint32_t cardCount() const { return m_image.cardCount; }
    void setCardCount(std::uint32_t count);

    // Register reads as the driver sees them; a card or offset outside the
    // register space reads 0.
    std::uint8_t readByte(std::uint32_t card, std::uint32_t offset) const;
    std::uint16_t readWord(std::uint32_t card, std::uint32_t offset) const;

    // A driver write. A write to a present card is recorded in the ring, also
    // one that hits no register (read-only or unused offset), so a trace shows
    // exactly what a program asked of the card; only the LVTTL data and
    // direction registers take the value. A card that is not installed
    // receives nothing, so its writes are not recorded.
    void writeByte(std::uint32_t card, std::uint32_t offset, std::uint8_t value);
    // A driver write's effect on the registers alone, unrecorded.
    void applyByte(std::uint32_t card, std::uint32_t offset, std::uint8_t value);

    // Changes made from outside the card (the command-line tool, which only
    // addresses installed cards); a card at or above kMaxCards is ignored.
    void setInputs(std::uint32_t card, std::uint16_t value);
    void setLvttlData(std::uint32_t card, std::uint8_t value);
    std::uint16_t inputs(std::uint32_t card) const;
    std::uint8_t lvttlData(std::uint32_t card) const;
    std::uint8_t lvttlDirection(std::uint32_t card) const;

    // Recorded writes, oldest first.
    void forEachWrite(const std::function<void(const WriteRecord&)>& visit) const;
    std::size_t writeCount() const;
    void clearWrites();

    const void* data() const { return &m_image; }
    void* data() { return &m_image; }
    static constexpr std::size_t size() { return sizeof(Image); }

private:
    struct CardRegisters {
        std::uint16_t inputs;
        std::uint8_t lvttlData;
        std::uint8_t lvttlDirection;
    };
    struct Image {
        std::uint32_t magic;
        std::uint32_t version;
        std::uint32_t cardCount;
        std::uint32_t reserved;
        std::uint64_t writesRecorded; // total ever; the ring keeps the last kWriteRingSize
        CardRegisters cards[kMaxCards];
        WriteRecord ring[kWriteRingSize];
        std::uint32_t checksum;
        std::uint32_t reserved2;
    };

    static std::uint32_t checksumOf(const Image& image);
    const CardRegisters* presentCard(std::uint32_t card) const;

    Image m_image{};
};

} // namespace orvsim
