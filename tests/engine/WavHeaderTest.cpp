/*
 * Checks the parser that decides whether a WAV may be played, along with the looser outline and
 * the check that tells sound files apart by their bytes. Helpers describe a header as a WavSpec,
 * and support::wav turns it into file bytes. One table holds headers that must be read, another
 * holds headers that each break something, paired with the words the refusal has to contain.
 * Breaking a healthy spec in one place keeps the expected reason clear.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/SoundFile.h"
#include "engine/platform/WavHeader.h"
#include "support/HostileFiles.h"

using engine::SoundFile;
using engine::WavHeader;
using support::WavSpec;

namespace {

// The block align is the size of one frame in bytes: 2 channels of 16 bits give 4. It is derived
// here so that a case changing bits or blockAlign afterwards makes the header contradict itself.
WavSpec pcm(unsigned channels, unsigned bits, std::uint32_t rate = 44100)
{
    WavSpec spec;
    spec.channels = channels;
    spec.bits = bits;
    spec.blockAlign = channels * bits / 8;
    spec.rate = rate;
    return spec;
}

// Three whole blocks of data. A block opens with 4 bytes a channel holding the first sample, then
// packs two samples in a byte: 512 bytes of mono hold (512 - 4) * 2 + 1 = 1017. A count of 0
// leaves the figure to the reader.
WavSpec imaAdpcm(unsigned channels, unsigned blockAlign, unsigned samplesPerBlock)
{
    WavSpec spec;
    spec.format = WavHeader::kImaAdpcm;
    spec.channels = channels;
    spec.bits = 4;
    spec.blockAlign = blockAlign;
    spec.extension = support::imaExtension(samplesPerBlock);
    spec.dataBytes = blockAlign * 3;
    return spec;
}

// Here a block's own header takes 7 bytes a channel and carries two samples, so 256 bytes of mono
// hold (256 - 7) * 2 + 2 = 500.
WavSpec msAdpcm(unsigned channels, unsigned blockAlign, unsigned samplesPerBlock)
{
    WavSpec spec;
    spec.format = WavHeader::kMsAdpcm;
    spec.channels = channels;
    spec.bits = 4;
    spec.blockAlign = blockAlign;
    spec.extension = support::msAdpcmExtension(samplesPerBlock);
    spec.dataBytes = blockAlign * 3;
    return spec;
}

WavSpec extensible(WavSpec inner, unsigned validBitsOrSamples)
{
    inner.extension = support::extensibleExtension(inner.format, validBitsOrSamples);
    inner.format = WavHeader::kExtensible;
    return inner;
}

// Takes the spec by value, so the change stays in this one case. A plain function pointer accepts
// only lambdas that capture nothing.
WavSpec with(WavSpec spec, void (*change)(WavSpec&))
{
    change(spec);
    return spec;
}

// The format is the one the reader must report. For an extensible header that is the wrapped
// format, not kExtensible.
struct HeaderCase {
    const char* what;
    WavSpec spec;
    int format;
};

// Every format the game may ship, with the block sizes its encoders write.
const HeaderCase kPlayable[] = {
    {"16-bit mono PCM at 22050 Hz", pcm(1, 16, 22050), WavHeader::kPcm},
    {"8-bit stereo PCM at 8 kHz", pcm(2, 8, 8000), WavHeader::kPcm},
    {"24-bit 8-channel PCM at 192 kHz", pcm(8, 24, 192000), WavHeader::kPcm},
    {"32-bit float stereo", with(pcm(2, 32), [](WavSpec& s) { s.format = WavHeader::kIeeeFloat; }),
     WavHeader::kIeeeFloat},
    {"IMA ADPCM mono, 512-byte blocks", imaAdpcm(1, 512, 1017), WavHeader::kImaAdpcm},
    {"IMA ADPCM stereo, 1024-byte blocks", imaAdpcm(2, 1024, 1017), WavHeader::kImaAdpcm},
    {"IMA ADPCM with its block length left to the reader", imaAdpcm(1, 256, 0), WavHeader::kImaAdpcm},
    {"8-bit A-law", with(pcm(1, 8), [](WavSpec& s) { s.format = WavHeader::kALaw; }), WavHeader::kALaw},
    {"8-bit mu-law stereo", with(pcm(2, 8), [](WavSpec& s) { s.format = WavHeader::kMuLaw; }), WavHeader::kMuLaw},
    {"MS ADPCM mono, 256-byte blocks", msAdpcm(1, 256, 500), WavHeader::kMsAdpcm},
    {"MS ADPCM stereo, 512-byte blocks", msAdpcm(2, 512, 500), WavHeader::kMsAdpcm},
    {"extensible PCM", extensible(pcm(2, 16), 16), WavHeader::kPcm},
    {"extensible float", extensible(with(pcm(2, 32), [](WavSpec& s) { s.format = WavHeader::kIeeeFloat; }), 32),
     WavHeader::kIeeeFloat},
    {"extensible IMA ADPCM", extensible(with(imaAdpcm(1, 512, 0), [](WavSpec& s) { s.extension.clear(); }), 1017),
     WavHeader::kImaAdpcm},
};

TEST(WavHeader, EveryShippableFormatIsRead)
{
    for (const HeaderCase& entry : kPlayable) {
        std::string failure;
        const std::optional<WavHeader> header = WavHeader::read(support::wav(entry.spec), failure);
        ASSERT_TRUE(header) << entry.what << ": " << failure;
        EXPECT_EQ(header->format(), entry.format) << entry.what;
        EXPECT_EQ(header->channels(), static_cast<int>(entry.spec.channels)) << entry.what;
        // A header that parses but yields no frames would pass the checks above, so the count is
        // checked too.
        EXPECT_GT(header->frameCount(), 0u) << entry.what;
    }
}

// The reason is a part of the message, not the whole of it. An empty reason matches any message,
// so such a case checks only the refusal.
struct RefusedCase {
    const char* what;
    support::Bytes bytes;
    const char* reason;
};

// Builds the broken files. Those that a WavSpec cannot express are made by patching or joining
// finished bytes.
std::vector<RefusedCase> refusedCases()
{
    support::Bytes longRiff = support::wav(pcm(1, 16));
    // Byte 4 is the lowest byte of the RIFF length, so this changes the claimed size and leaves
    // the chunks alone.
    longRiff[4] = 0xff;
    support::Bytes cut = support::wav(pcm(1, 16));
    // The data chunk keeps its old length while ten of its bytes are gone.
    cut.resize(cut.size() - 10);
    WavSpec noData = pcm(1, 16);
    noData.dataBytes = 0;
    WavSpec shortFormat = pcm(1, 16);
    shortFormat.extension = {};
    support::Bytes fourteenByteFormat = support::wav(shortFormat);
    // Byte 16 is the lowest byte of the fmt chunk's length, which now claims less than the 16
    // bytes a format needs.
    fourteenByteFormat[16] = 14;
    // A healthy file, then a second format chunk at 862 million samples a second and its data.
    support::Bytes twoFormats = support::wav(pcm(1, 16));
    const support::Bytes tail = support::wav(pcm(1, 16, 862269764));
    // Skips the 12 bytes of RIFF header in the second file, so that only its chunks are appended.
    twoFormats.insert(twoFormats.end(), tail.begin() + 12, tail.end());
    const auto riffLength = static_cast<std::uint32_t>(twoFormats.size() - 8);
    for (std::size_t i = 0; i < 4; ++i) {
        // Corrects the RIFF length for the joined file, lowest byte first. Otherwise the file
        // could be refused for its length, and the second format would go untested.
        twoFormats[4 + i] = static_cast<unsigned char>(riffLength >> (8 * i));
    }
    // Several values sit one step past what the playable table accepts: 9 channels against 8, 7999
    // and 192001 Hz against 8000 and 192000, and 1018 samples in a block that holds 1017. The
    // cases that index hostileSounds() depend on the order of that list.
    return {
        {"0 channels", support::wav(with(pcm(1, 16), [](WavSpec& s) { s.channels = 0; })), "0 channels"},
        {"9 channels", support::wav(pcm(9, 16)), "9 channels"},
        {"256 channels", support::wav(pcm(256, 16)), "256 channels"},
        {"1 Hz", support::wav(pcm(1, 16, 1)), "1 Hz"},
        {"7999 Hz", support::wav(pcm(1, 16, 7999)), "7999 Hz"},
        {"192001 Hz", support::wav(pcm(1, 16, 192001)), "192001 Hz"},
        {"PCM block align of 0", support::wav(with(pcm(2, 16), [](WavSpec& s) { s.blockAlign = 0; })), "PCM"},
        {"PCM block align too short", support::wav(with(pcm(2, 16), [](WavSpec& s) { s.blockAlign = 2; })), "PCM"},
        {"PCM of 12 bits", support::wav(with(pcm(1, 16), [](WavSpec& s) { s.bits = 12; })), "PCM"},
        {"float of 64 bits", support::wav(with(pcm(1, 64), [](WavSpec& s) { s.format = 3; })), "float"},
        {"IMA ADPCM of 3 bits", support::wav(with(imaAdpcm(1, 512, 0), [](WavSpec& s) { s.bits = 3; })), "IMA"},
        {"IMA ADPCM blocks not in words", support::wav(imaAdpcm(1, 510, 0)), "IMA"},
        {"IMA ADPCM more samples than a block holds", support::wav(imaAdpcm(1, 512, 1018)), "IMA"},
        {"MS ADPCM on 3 channels", support::wav(msAdpcm(3, 768, 0)), "MS ADPCM"},
        {"MS ADPCM without its coefficients",
         support::wav(with(msAdpcm(1, 256, 0), [](WavSpec& s) { s.extension.resize(4); })), "MS ADPCM"},
        {"MS ADPCM block shorter than its header", support::wav(msAdpcm(2, 14, 0)), "MS ADPCM"},
        {"a-law of 16 bits", support::wav(with(pcm(1, 16), [](WavSpec& s) { s.format = 6; })), "companded"},
        {"GSM 6.10", support::wav(with(pcm(1, 8), [](WavSpec& s) { s.format = 0x31; })), "sample format 49"},
        {"extensible with a foreign GUID", support::hostileSounds()[5].bytes, "extensible"},
        {"samples before their format", support::hostileSounds()[6].bytes, "before"},
        {"data length past the end", support::hostileSounds()[3].bytes, "more bytes"},
        {"RIFF length past the end", longRiff, "RIFF length"},
        {"cut short", cut, "more bytes"},
        {"no samples", support::wav(noData), "no whole sample"},
        {"format chunk of 14 bytes", fourteenByteFormat, ""},
        {"two format chunks", twoFormats, "second format"},
    };
}

TEST(WavHeader, HeadersThatLieAreRefusedWithTheirReason)
{
    for (const RefusedCase& entry : refusedCases()) {
        std::string failure;
        EXPECT_FALSE(WavHeader::read(entry.bytes, failure)) << entry.what;
        // The reason is matched as well, since a file refused on other grounds would hide a check
        // that no longer works.
        EXPECT_NE(failure.find(entry.reason), std::string::npos) << entry.what << ": " << failure;
    }
}

// The outline is what the music path reads of files the header check would refuse: it trusts no
// RIFF length, checks no GUID, and stops at a chunk cut by the file's end, saying where its length is.
TEST(WavHeader, OutlineWalksAsFarAsTheFileGoesWithoutJudging)
{
    WavSpec hugeData = pcm(1, 16);
    hugeData.claimedDataBytes = 0xffffffff;
    support::Bytes longRiff = support::wav(pcm(1, 16));
    longRiff[4] = 0xff;
    WavSpec foreignGuid = pcm(2, 16);
    foreignGuid.format = WavHeader::kExtensible;
    foreignGuid.extension = support::extensibleExtension(WavHeader::kImaAdpcm, 1017, true);
    // Where the data length sits in a plain file: 12 bytes of RIFF header, 8 of fmt head, 16 of
    // fmt body and 4 of chunk name make 40.
    const std::size_t dataLengthAt = 12 + 8 + 16 + 4;
    // cutLengthAt is the offset of the length field of a chunk that runs past the end, and is
    // empty when the chunks fit. A false RIFF length alone does not set it.
    const struct {
        const char* what;
        support::Bytes bytes;
        int format;
        std::optional<std::size_t> cutLengthAt;
    } cases[] = {
        {"plain PCM", support::wav(pcm(1, 16)), WavHeader::kPcm, std::nullopt},
        {"extensible IMA ADPCM", support::wav(extensible(imaAdpcm(1, 512, 0), 1017)), WavHeader::kImaAdpcm, std::nullopt},
        {"extensible with a foreign GUID", support::wav(foreignGuid), WavHeader::kImaAdpcm, std::nullopt},
        {"samples before their format", support::wav(with(pcm(1, 16), [](WavSpec& s) { s.dataFirst = true; })),
         WavHeader::kPcm, std::nullopt},
        {"RIFF length past the end", longRiff, WavHeader::kPcm, std::nullopt},
        {"data length past the end", support::wav(hugeData), WavHeader::kPcm, dataLengthAt},
    };
    for (const auto& entry : cases) {
        const std::optional<WavHeader::Outline> outline = WavHeader::outline(entry.bytes);
        ASSERT_TRUE(outline) << entry.what;
        EXPECT_EQ(outline->format, entry.format) << entry.what;
        EXPECT_EQ(outline->cutLengthAt, entry.cutLengthAt) << entry.what;
    }
    // A RIFF file of another kind has no outline at all: the form type has to be WAVE.
    EXPECT_FALSE(WavHeader::outline({'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '}));
}

TEST(WavHeader, ConvertedSizeFollowsTheDevicesRateAndLayout)
{
    WavSpec second = pcm(1, 16, 22050);
    // 22050 frames of 2 bytes each, exactly one second at the source rate.
    second.dataBytes = 22050 * 2;
    std::string failure;
    const std::optional<WavHeader> header = WavHeader::read(support::wav(second), failure);
    ASSERT_TRUE(header) << failure;
    EXPECT_EQ(header->frameCount(), 22050u);
    // One second at 44100 Hz, stereo, 16-bit: 176400 bytes, give or take a frame.
    EXPECT_NEAR(static_cast<double>(header->convertedBytes(44100, 2, 2)), 176400.0, 8.0);
}

TEST(SoundFile, IsJudgedByItsBytesNotItsName)
{
    struct Case {
        const char* what;
        support::Bytes bytes;
        std::optional<SoundFile::Kind> kind;
    };
    // The two ID3 cases differ only in length: 12 bytes are enough to be judged and 11 are not.
    // The last case shows that a WAV has to pass the header check too, not just begin like one.
    const std::vector<Case> cases = {
        {"a WAV", support::wav(pcm(1, 16)), SoundFile::Kind::Wave},
        {"an MP3 behind an ID3 tag", {'I', 'D', '3', 4, 0, 0, 0, 0, 0, 0, 0, 0}, SoundFile::Kind::Mp3},
        {"a bare MPEG frame", {0xff, 0xf3, 0x70, 0xc4, 0, 0, 0, 0, 0, 0, 0, 0}, SoundFile::Kind::Mp3},
        {"no bytes", {}, std::nullopt},
        {"11 bytes of an MP3", {'I', 'D', '3', 4, 0, 0, 0, 0, 0, 0, 0}, std::nullopt},
        {"an Ogg stream", {'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0, 0, 0}, std::nullopt},
        {"a WAV that lies", support::hostileSounds()[0].bytes, std::nullopt},
    };
    for (const Case& entry : cases) {
        std::string failure;
        // On a refusal check returns no kind, which compares equal to the nullopt in the table.
        EXPECT_EQ(SoundFile::check(entry.bytes, failure), entry.kind) << entry.what << ": " << failure;
    }
}

}  // namespace
