#include "password.h"

#include <QByteArray>
#include <dlfcn.h>

namespace pindalo {

namespace {

PasswordVerifier& verifier()
{
    static PasswordVerifier current;
    return current;
}

// The vetted hashing library, found at run time: the stored passwords are its
// crypto_pwhash_str texts of the password in upper case.
struct Sodium {
    int (*verify)(const char* stored, const char* password, unsigned long long length) = nullptr;
    int (*hash)(char* out, const char* password, unsigned long long length, unsigned long long ops, size_t mem) = nullptr;
    size_t (*opsInteractive)() = nullptr;
    size_t (*memInteractive)() = nullptr;
    size_t (*strBytes)() = nullptr;

    Sodium()
    {
        void* lib = dlopen("libsodium.so.23", RTLD_NOW | RTLD_LOCAL);
        if (!lib)
            lib = dlopen("libsodium.so", RTLD_NOW | RTLD_LOCAL);
        if (!lib)
            return;
        auto init = reinterpret_cast<int (*)()>(dlsym(lib, "sodium_init"));
        if (!init || init() < 0)
            return;
        verify = reinterpret_cast<decltype(verify)>(dlsym(lib, "crypto_pwhash_str_verify"));
        hash = reinterpret_cast<decltype(hash)>(dlsym(lib, "crypto_pwhash_str"));
        opsInteractive = reinterpret_cast<decltype(opsInteractive)>(dlsym(lib, "crypto_pwhash_opslimit_interactive"));
        memInteractive = reinterpret_cast<decltype(memInteractive)>(dlsym(lib, "crypto_pwhash_memlimit_interactive"));
        strBytes = reinterpret_cast<decltype(strBytes)>(dlsym(lib, "crypto_pwhash_strbytes"));
    }
};

const Sodium& sodium()
{
    static const Sodium library;
    return library;
}

} // namespace

bool PasswordMatches(const QString& stored, const QString& typed)
{
    if (typed.isEmpty() || stored.isEmpty())
        return false;
    if (verifier())
        return verifier()(stored, typed);
    const Sodium& s = sodium();
    if (!s.verify)
        return false;
    const QByteArray hash = stored.toLatin1();
    const QByteArray password = typed.toUpper().toUtf8();
    return s.verify(hash.constData(), password.constData(), (unsigned long long)password.size()) == 0;
}

QString HashPassword(const QString& password)
{
    const Sodium& s = sodium();
    if (!s.hash || !s.strBytes)
        return QString();
    QByteArray out(qsizetype(s.strBytes()), '\0');
    const QByteArray bytes = password.toUpper().toUtf8();
    if (s.hash(out.data(), bytes.constData(), (unsigned long long)bytes.size(), s.opsInteractive(), s.memInteractive()) != 0)
        return QString();
    return QString::fromLatin1(out.constData());
}

PasswordVerifier SetPasswordVerifier(PasswordVerifier v)
{
    PasswordVerifier before = std::move(verifier());
    verifier() = std::move(v);
    return before;
}

} // namespace pindalo
