#include "publish/tessivar_ftp_data.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <QByteArray>

#include <array>
#include <fstream>
#include <memory>
#include <vector>

namespace {

using TCipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

std::string Hex(const unsigned char* data, unsigned int size) {
    static const char* digits = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < size; ++i) {
        text += digits[data[i] >> 4];
        text += digits[data[i] & 0x0F];
    }
    return text;
}

// Full blocks in CBC mode; a shorter tail is XORed with the encrypted last cipher block (or vector).
bool Decrypt(const std::array<unsigned char, 32>& key, const QByteArray& vector, const QByteArray& cipher,
             std::string& plain) {
    const int full = cipher.size() / 16 * 16;
    std::vector<unsigned char> out(static_cast<std::size_t>(cipher.size()) + 16);
    int written = 0;
    TCipherContext cbc(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    const auto* iv = reinterpret_cast<const unsigned char*>(vector.constData());
    const auto* in = reinterpret_cast<const unsigned char*>(cipher.constData());
    if (!cbc || EVP_DecryptInit_ex(cbc.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv) != 1 ||
        EVP_CIPHER_CTX_set_padding(cbc.get(), 0) != 1) {
        return false;
    }
    if (full > 0 && EVP_DecryptUpdate(cbc.get(), out.data(), &written, in, full) != 1) {
        return false;
    }
    const int tail = cipher.size() - full;
    if (tail > 0) {
        unsigned char chain[16];
        unsigned char stream[32];
        int streamLength = 0;
        std::copy_n(full > 0 ? in + full - 16 : iv, 16, chain);
        TCipherContext ecb(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
        if (!ecb || EVP_EncryptInit_ex(ecb.get(), EVP_aes_256_ecb(), nullptr, key.data(), nullptr) != 1 ||
            EVP_CIPHER_CTX_set_padding(ecb.get(), 0) != 1 ||
            EVP_EncryptUpdate(ecb.get(), stream, &streamLength, chain, 16) != 1 || streamLength != 16) {
            return false;
        }
        for (int i = 0; i < tail; ++i) {
            out[static_cast<std::size_t>(full + i)] = in[full + i] ^ stream[i];
        }
        OPENSSL_cleanse(stream, sizeof stream);
    }
    plain.assign(reinterpret_cast<const char*>(out.data()), static_cast<std::size_t>(cipher.size()));
    OPENSSL_cleanse(out.data(), out.size());
    return true;
}

} // namespace

std::string MD5Hex(const std::string& data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(data.data(), data.size(), digest, &size, EVP_md5(), nullptr);
    return Hex(digest, size);
}

std::string MD5HexOfFile(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!in || !context || EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1) {
        return std::string();
    }
    char block[1024];
    while (in.read(block, sizeof block) || in.gcount() > 0) {
        EVP_DigestUpdate(context.get(), block, static_cast<std::size_t>(in.gcount()));
    }
    // A read that failed part-way (or a folder) has no digest.
    if (in.bad()) {
        return std::string();
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_DigestFinal_ex(context.get(), digest, &size);
    return Hex(digest, size);
}

bool DecodeFTPData(const std::string& field, const std::string& passphrase, TTessivarFTPData& data) {
    if (field.size() < 22) {
        return false;
    }
    const QByteArray vector = QByteArray::fromBase64(QByteArray::fromStdString(field.substr(0, 22) + "=="));
    const QByteArray cipher = QByteArray::fromBase64(QByteArray::fromStdString(field.substr(22)));
    if (vector.size() != 16) {
        return false;
    }
    std::array<unsigned char, 32> key{};
    unsigned int keySize = 0;
    EVP_Digest(passphrase.data(), passphrase.size(), key.data(), &keySize, EVP_sha256(), nullptr);
    std::string plain;
    const bool decrypted = Decrypt(key, vector, cipher, plain);
    OPENSSL_cleanse(key.data(), key.size());
    if (!decrypted) {
        return false;
    }
    while (!plain.empty() && static_cast<unsigned char>(plain.back()) <= ' ') {
        plain.pop_back();
    }
    bool valid = plain.size() >= 32;
    std::string text;
    if (valid) {
        text = plain.substr(0, plain.size() - 32);
        valid = MD5Hex(text) == plain.substr(plain.size() - 32);
    }
    OPENSSL_cleanse(plain.data(), plain.size());
    if (!valid) {
        OPENSSL_cleanse(text.data(), text.size());
        return false;
    }
    std::vector<std::string> lines{std::string()};
    for (std::size_t i = 0; i < text.size();) {
        if (text.compare(i, 3, "###") == 0) {
            lines.emplace_back();
            i += 3;
        } else {
            lines.back() += text[i++];
        }
    }
    OPENSSL_cleanse(text.data(), text.size());
    lines.resize(std::max<std::size_t>(lines.size(), 3));
    data.URL = lines[0];
    data.User = lines[1];
    data.Password = lines[2];
    for (std::string& line : lines) {
        OPENSSL_cleanse(line.data(), line.size());
    }
    return true;
}
