// For the presentation-service tests: the service's side of the FTP data, generated photos, a reply
// page and the whole service on loopback.
#pragma once

#include "bgra/bgra_bitmap.h"
#include "imaging/jpeg_codec.h"
#include "imaging/png_codec.h"
#include "net/testing/fake_ftp_server.h"
#include "net/testing/fake_http_server.h"
#include "publish/publishing_settings.h"
#include "publish/tessivar_ftp_data.h"

#include <openssl/evp.h>

#include <QByteArray>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

// What the service sends: the vector's Base64 without its "==", then the cipher text's Base64; the
// cipher is CBC over the full blocks and the encrypted last block XORed over a shorter tail.
inline std::string EncodeFTPDataForTest(const std::string& plain, const std::string& passphrase,
                                        unsigned char vectorSeed = 7) {
    unsigned char key[32];
    unsigned int keySize = 0;
    EVP_Digest(passphrase.data(), passphrase.size(), key, &keySize, EVP_sha256(), nullptr);
    unsigned char vector[16];
    for (int i = 0; i < 16; ++i) {
        vector[i] = static_cast<unsigned char>(vectorSeed * (i + 3));
    }
    std::vector<unsigned char> out(plain.size() + 16);
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> cbc(EVP_CIPHER_CTX_new(),
                                                                             &EVP_CIPHER_CTX_free);
    EVP_EncryptInit_ex(cbc.get(), EVP_aes_256_cbc(), nullptr, key, vector);
    EVP_CIPHER_CTX_set_padding(cbc.get(), 0);
    const int full = static_cast<int>(plain.size()) / 16 * 16;
    int written = 0;
    if (full > 0) {
        EVP_EncryptUpdate(cbc.get(), out.data(), &written, reinterpret_cast<const unsigned char*>(plain.data()),
                          full);
    }
    const int tail = static_cast<int>(plain.size()) - full;
    if (tail > 0) {
        unsigned char chain[16];
        std::copy_n(full > 0 ? out.data() + full - 16 : vector, 16, chain);
        const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ecb(EVP_CIPHER_CTX_new(),
                                                                                 &EVP_CIPHER_CTX_free);
        unsigned char stream[32];
        int length = 0;
        EVP_EncryptInit_ex(ecb.get(), EVP_aes_256_ecb(), nullptr, key, nullptr);
        EVP_CIPHER_CTX_set_padding(ecb.get(), 0);
        EVP_EncryptUpdate(ecb.get(), stream, &length, chain, 16);
        for (int i = 0; i < tail; ++i) {
            out[static_cast<std::size_t>(full + i)] = static_cast<unsigned char>(plain[static_cast<std::size_t>(full + i)]) ^ stream[i];
        }
    }
    const QByteArray vectorText = QByteArray(reinterpret_cast<const char*>(vector), 16).toBase64();
    const QByteArray cipherText =
        QByteArray(reinterpret_cast<const char*>(out.data()), static_cast<int>(plain.size())).toBase64();
    return vectorText.left(22).toStdString() + cipherText.toStdString();
}

// The FTP field for an address, a user and a password, with the digest the program checks.
inline std::string FTPFieldForTest(const std::string& url, const std::string& user, const std::string& password,
                                   const std::string& passphrase) {
    const std::string text = url + "###" + user + "###" + password;
    return EncodeFTPDataForTest(text + MD5Hex(text) + "  ", passphrase);
}

// A page whose body holds the seven account fields.
inline std::string AccountPageForTest(const std::string& fields) {
    return "<html><head><title>x</title></head><body>" + fields + "</body></html>";
}

// The service on loopback: its passphrase in the publishing settings, its account page (room for a
// presentation) on "/license/index.php" and its FTP server, whose data connections get
// ReceiveBuffer bytes (0: the system's). The settings return to their defaults at the end.
struct TLoopbackServiceForTest {
    explicit TLoopbackServiceForTest(int receiveBuffer = 0) : ftp("a", "b", receiveBuffer) {
        TPublishingSettings settings = DefaultPublishingSettings();
        settings.TessivarFTPKeyPassphrase = Passphrase;
        SetPublishingSettings(settings);
        http.SetReply("/license/index.php",
                      {200,
                       AccountPageForTest(
                           "1;0;10;0;2999-01-01;9;" +
                           FTPFieldForTest("127.0.0.1:" + std::to_string(ftp.Port()), "a", "b", Passphrase)),
                       false});
    }
    ~TLoopbackServiceForTest() { ResetPublishingSettings(); }
    TLoopbackServiceForTest(const TLoopbackServiceForTest&) = delete;
    TLoopbackServiceForTest& operator=(const TLoopbackServiceForTest&) = delete;

    std::string URL() const { return http.BaseAddress() + "license/index.php"; }

    static constexpr const char* Passphrase = "loopback test phrase";
    TFakeHTTPServer http;
    TFakeFTPServer ftp;
};

inline TBGRABitmap GradientForTest(int width, int height, std::uint8_t alpha = 255) {
    TBGRABitmap bitmap(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            bitmap.ScanLine(y)[x] = TBGRAPixel{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                                               static_cast<std::uint8_t>(x + y), alpha};
        }
    }
    return bitmap;
}

inline void WriteJPEGForTest(const std::string& path, int width, int height) {
    TVyxWriterJPEG writer;
    const std::vector<std::uint8_t> bytes = writer.ImageWrite(GradientForTest(width, height));
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

inline void WritePNGForTest(const std::string& path, int width, int height, std::uint8_t alpha) {
    TVyxWriterPNG writer;
    writer.UseAlpha = true;
    const std::vector<std::uint8_t> bytes = writer.ImageWrite(GradientForTest(width, height, alpha));
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}
