#include "platform/Codecs.h"
#include "platform/CurrencyFormatter.h"
#include "platform/ImageCodec.h"
#include "platform/Signing.h"
#include "platform/Xml.h"
#include "support/GameTest.h"

namespace mirel::platform {
namespace {

PixelBuffer sampleImage() {
    PixelBuffer image(24, 10);
    for (std::uint32_t index = 0; auto& pixel : image.pixels)
        pixel = ++index * 2654435761u;
    image.at(0, 0) = 0x00123456;
    return image;
}

TEST(Codecs, AgreeWithPublishedVectors) {
    EXPECT_EQ(toHex(sha256("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // In parts, empty ones among them, as joined.
    EXPECT_EQ(toHex(sha256({"a", "", "bc"})), toHex(sha256("abc")));
    const std::string many(100'000, 'x');
    const std::string_view whole(many);
    EXPECT_EQ(sha256({whole.substr(0, 3), "", whole.substr(3)}), sha256(many));
    EXPECT_EQ(toHex(hmacSha256("Jefe", "what do ya want for nothing?")),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
    for (const auto& [bytes, text] :
         {std::pair{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foobar", "Zm9vYmFy"}}) {
        EXPECT_EQ(base64Encode(bytes), text);
        EXPECT_EQ(*base64Decode(std::string(text) + "\r\n"), bytes);
    }
    for (const char* text : {"Zg=", "Z===", "Zg=a", "Zg==Zg==", "Z!9v", "----"})
        EXPECT_FALSE(base64Decode(text)) << text;
}

// The last key read is kept: each key must still sign for its own public half alone, whichever was read last.
TEST(Codecs, SignEachWithItsOwnKey) {
    const std::string keys[] = {*makeSigningKey(), *makeSigningKey()};
    EXPECT_FALSE(publicKeyOf("-----BEGIN PRIVATE KEY-----\nnot a key\n-----END PRIVATE KEY-----\n"));
    EXPECT_FALSE(signData("", "data"));
    for (const auto& [signer, other] : {std::pair{0, 1}, {1, 0}, {0, 1}}) {
        const auto signature = signData(keys[signer], "data");
        ASSERT_TRUE(signature);
        const auto own = publicKeyOf(keys[signer]);
        const auto others = publicKeyOf(keys[other]);
        ASSERT_TRUE(own && others);
        EXPECT_NE(*own, *others);
        EXPECT_TRUE(verifySignature(*own, "data", *signature)) << signer;
        EXPECT_FALSE(verifySignature(*others, "data", *signature)) << signer;
        EXPECT_FALSE(verifySignature(*own, "other data", *signature)) << signer;
    }
}

TEST(Codecs, UnpackUpToTheLimitAndNoFurther) {
    // Sizes under one chunk of the output, one chunk exactly, and several.
    for (const std::size_t size : {1, 3000, 65'536, 200'000}) {
        const std::string text(size, 'x');
        EXPECT_EQ(*gunzip(gzip(text), size), text);
        EXPECT_EQ(*zlibInflate(zlibDeflate(text), size), text);
        EXPECT_EQ(*zlibInflate(zlibDeflate(text)), text);
        EXPECT_FALSE(gunzip(gzip(text), size - 1)) << size;
        EXPECT_FALSE(zlibInflate(zlibDeflate(text), size - 1)) << size;
    }
    EXPECT_EQ(*zlibInflate(zlibDeflate(""), 0), "");

    const std::string plain(200'000, 'x');

    const auto archive = zip({{"a/one.txt", plain}, {"two.txt", plain}});
    const auto entries = *unzip(archive);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].path, "a/one.txt");
    EXPECT_EQ(entries[1].bytes, plain);
    EXPECT_FALSE(unzip(archive, plain.size() * 3 / 2));
}

TEST(Codecs, RefuseCutOffInputAndSurviveDamage) {
    const auto accepts = [](auto decode) {
        return [=](std::string_view bytes) { return bool(decode(bytes)); };
    };
    const std::pair<std::string, std::function<bool(std::string_view)>> formats[] = {
        {gzip("hello, hello"), accepts([](auto bytes) { return gunzip(bytes); })},
        {zip({{"a", "hello, hello"}}), accepts([](auto bytes) { return unzip(bytes); })},
        {encodePng(sampleImage()), accepts(decodeImage)},
        {encodeJpeg(sampleImage()), accepts(decodeImage)},
        {"<a b='1'><c>text</c></a>", accepts(parseXml)},
    };
    for (const auto& [whole, decodes] : formats) {
        EXPECT_TRUE(decodes(whole));
        for (std::size_t at = 0; at + 4 < whole.size(); at += whole.size() / 12) {
            EXPECT_FALSE(decodes(whole.substr(0, at))) << at << " of " << whole.size();
            auto damaged = whole;
            damaged[at] ^= 0x5a;
            decodes(damaged);
        }
    }
}

TEST(ImageCodec, KeepsEveryPixelAndRefusesGiants) {
    auto png = encodePng(sampleImage());
    EXPECT_EQ(*decodeImage(png), sampleImage());

    png[17] = 1; // 65,560 wide
    EXPECT_THAT(decodeImage(png).error(), testing::HasSubstr("too large"));
}

TEST(Xml, ReadsTreesButNotEndlessOnes) {
    const auto root = *parseXml("<a><b n='1 &amp; 2'>x<![CDATA[<y>]]></b><c><b/></c></a>");
    EXPECT_EQ(root.child("b")->attribute("n"), "1 & 2");
    EXPECT_EQ(root.child("b")->text, "x<y>");
    EXPECT_EQ(root.childrenNamed("b").size(), 1u);
    EXPECT_EQ(parseXml(root.toXmlString())->descendantsNamed("b").size(), 2u);

    const Strings levels(100'000);
    EXPECT_FALSE(parseXml(join(levels, "<a>") + join(levels, "</a>")));
}

TEST(CurrencyFormatter, FollowsTheLocale) {
    EXPECT_EQ(CurrencyFormatter("en-US").format(1234.5, true), "$1,234.50");
    EXPECT_EQ(CurrencyFormatter("de").format(1234.5, true), "1.234,50\u00a0€");
    EXPECT_EQ(CurrencyFormatter("fr_FR").format(0.99), "0,99\u00a0EUR");
}

} // namespace
} // namespace mirel::platform
