// TRegistry: the registry through one current key, ANSI text over the wide API.
#include "framework/Registry.h"

#include <algorithm>

#include "framework/SysUtils.h"

namespace ad {

namespace {

// Reads a value whole, whatever its size. The buffer is sized from the system's
// answer and read again when the value grew in between.
LONG QueryValue(HKEY key, const std::wstring& name, DWORD& type, std::vector<BYTE>& data) {
    // err starts as ERROR_MORE_DATA so the loop runs at least once. If the value keeps growing
    // between the size query and the read for eight rounds, that ERROR_MORE_DATA is what the
    // caller gets.
    LONG err = ERROR_MORE_DATA;
    for (int attempt = 0; attempt < 8 && err == ERROR_MORE_DATA; ++attempt) {
        DWORD size = 0;
        // With no buffer, the call reports only the type and byte size, so a missing value or a
        // closed key fails here, before anything is allocated.
        err = ::RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size);
        if (err != ERROR_SUCCESS) return err;
        data.assign(size, 0);
        DWORD got = size;
        // A zero-byte value is read with a null buffer and zero length instead of the data() of an
        // empty vector.
        err = ::RegQueryValueExW(key, name.c_str(), nullptr, &type, data.empty() ? nullptr : data.data(), &got);
        if (err == ERROR_MORE_DATA) continue;
        if (err != ERROR_SUCCESS) return err;
        // got can be below size when the value shrank between the calls. For example, with size 20
        // and a new value of 12 bytes, data is cut to 12; min never lets it grow past what was
        // allocated.
        data.resize(std::min<DWORD>(got, size));
        return ERROR_SUCCESS;
    }
    return err;
}

// Stored text up to its first NUL; a missing terminator and a stray odd byte are
// both tolerated.
std::wstring TextOf(const std::vector<BYTE>& data) {
    // Whole wide characters only: 7 bytes give 3 characters and the odd byte is dropped. Copying
    // byte by byte keeps the BYTE buffer's alignment irrelevant.
    std::wstring text(data.size() / sizeof(wchar_t), L'\0');
    if (!text.empty()) std::copy_n(data.data(), text.size() * sizeof(wchar_t), reinterpret_cast<BYTE*>(text.data()));
    // "ab" stored with its terminator (6 bytes) comes back as "ab"; stored without one, all of it
    // is kept.
    size_t end = text.find(L'\0');
    if (end != std::wstring::npos) text.resize(end);
    return text;
}

}  // namespace

void TRegistry::SetRootKey(HKEY root) {
    // The open key and its path belong to the old root, so they are dropped before the root
    // changes.
    CloseKey();
    rootKey_ = root;
}

HKEY TRegistry::BaseKey(bool relative) const {
    // Relative paths start at the open key when there is one, otherwise at the root. Absolute
    // paths always start at the root.
    return (relative && currentKey_) ? currentKey_.Get() : rootKey_;
}

HKEY TRegistry::Resolve(const std::string& key, std::wstring& subKey, bool& relative) const {
    // A leading backslash marks a path from the root and is stripped. An empty key counts as
    // relative, so it names the current key itself.
    relative = key.empty() || key[0] != '\\';
    subKey = Widen(relative ? std::string_view(key) : std::string_view(key).substr(1));
    return BaseKey(relative);
}

bool TRegistry::OpenAs(const std::string& key, REGSAM access, bool canCreate) {
    std::wstring subKey;
    bool relative;
    HKEY base = Resolve(key, subKey, relative);
    OwnedKey opened;
    // An empty subkey is only ever opened, even with canCreate. That opens a fresh handle to base
    // itself.
    if (!canCreate || subKey.empty())
        lastError_ = ::RegOpenKeyExW(base, subKey.c_str(), 0, access, opened.Put());
    else
        lastError_ = ::RegCreateKeyExW(base, subKey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr,
                                       opened.Put(), nullptr);
    // On failure the current key and currentPath_ stay as they were.
    if (lastError_ != ERROR_SUCCESS) return false;
    std::string path = relative ? key : key.substr(1);
    // With currentPath_ "Software\A", key "B" gives "Software\A\B", key "" keeps "Software\A", and
    // key "\X" gives "X".
    if (relative && currentKey_) path = path.empty() ? currentPath_ : currentPath_ + "\\" + path;
    // The new key replaces the current one only after the open has finished, because base may be
    // the current key's own handle.
    currentKey_ = std::move(opened);
    currentPath_ = std::move(path);
    return true;
}

bool TRegistry::OpenKey(const std::string& key, bool canCreate) { return OpenAs(key, Access, canCreate); }

bool TRegistry::OpenKeyReadOnly(const std::string& key) { return OpenAs(key, KEY_READ, false); }

bool TRegistry::CreateKey(const std::string& key) {
    std::wstring subKey;
    bool relative;
    HKEY base = Resolve(key, subKey, relative);
    OwnedKey created;
    // The key is created with Access but never becomes the current key. The current key and path
    // are left untouched.
    lastError_ = ::RegCreateKeyExW(base, subKey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, Access, nullptr,
                                   created.Put(), nullptr);
    return lastError_ == ERROR_SUCCESS;
}

void TRegistry::CloseKey() {
    currentKey_.Reset();
    currentPath_.clear();
}

bool TRegistry::KeyExists(const std::string& key) {
    std::wstring subKey;
    bool relative;
    HKEY base = Resolve(key, subKey, relative);
    OwnedKey probe;
    // Only read rights are asked for, so a key the caller may read but not write still counts as
    // existing. lastError_ holds why a key was not found.
    lastError_ = ::RegOpenKeyExW(base, subKey.c_str(), 0,
                                 STANDARD_RIGHTS_READ | KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS, probe.Put());
    return lastError_ == ERROR_SUCCESS;
}

bool TRegistry::DeleteKey(const std::string& key) {
    std::wstring subKey;
    bool relative;
    HKEY base = Resolve(key, subKey, relative);
    // An empty path would make RegDeleteTree empty the starting key itself.
    if (subKey.empty()) {
        lastError_ = ERROR_INVALID_PARAMETER;
        return false;
    }
    // RegDeleteTree removes the key together with every subkey and value beneath it. A relative
    // path is taken under the current key.
    lastError_ = ::RegDeleteTreeW(base, subKey.c_str());
    return lastError_ == ERROR_SUCCESS;
}

bool TRegistry::ValueExists(const std::string& name) {
    // With no open key this answers false without touching lastError_.
    if (!currentKey_) return false;
    return ::RegQueryValueExW(currentKey_.Get(), Widen(name).c_str(), nullptr, nullptr, nullptr, nullptr) ==
           ERROR_SUCCESS;
}

std::string TRegistry::ReadString(const std::string& name) {
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
    lastError_ = QueryValue(currentKey_.Get(), Widen(name), type, data);
    // A missing value gives an empty string with lastError_ set. Only a value of another type
    // throws.
    if (lastError_ != ERROR_SUCCESS) return std::string();
    if (type != REG_SZ && type != REG_EXPAND_SZ) throw ERegistryException(Format("Invalid data type for '%s'", name.c_str()));
    // A REG_EXPAND_SZ value is returned as stored, its %-names unexpanded.
    return Narrow(TextOf(data));
}

void TRegistry::PutData(const std::string& name, DWORD type, const void* data, DWORD size) {
    lastError_ = ::RegSetValueExW(currentKey_.Get(), Widen(name).c_str(), 0, type, static_cast<const BYTE*>(data), size);
    if (lastError_ != ERROR_SUCCESS) throw ERegistryException(Format("Failed to set data for '%s'", name.c_str()));
}

void TRegistry::PutString(const std::string& name, const std::string& value, DWORD type) {
    std::wstring w = Widen(value);
    // The size includes the terminating NUL, so "ab" is written as 6 bytes.
    PutData(name, type, w.c_str(), static_cast<DWORD>((w.size() + 1) * sizeof(wchar_t)));
}

void TRegistry::WriteString(const std::string& name, const std::string& value) { PutString(name, value, REG_SZ); }

void TRegistry::WriteExpandString(const std::string& name, const std::string& value) {
    PutString(name, value, REG_EXPAND_SZ);
}

int TRegistry::ReadInteger(const std::string& name) {
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
    lastError_ = QueryValue(currentKey_.Get(), Widen(name), type, data);
    if (lastError_ != ERROR_SUCCESS) throw ERegistryException(Format("Failed to get data for '%s'", name.c_str()));
    // Only a four-byte REG_DWORD is accepted; REG_QWORD, strings and binary values all throw.
    if (type != REG_DWORD || data.size() != sizeof(DWORD))
        throw ERegistryException(Format("Invalid data type for '%s'", name.c_str()));
    DWORD value;
    std::copy_n(data.data(), sizeof value, reinterpret_cast<BYTE*>(&value));
    // The stored DWORD is taken back as int, so 0xFFFFFFFF reads as -1, the same bits
    // WriteInteger(-1) stores.
    return static_cast<int>(value);
}

void TRegistry::WriteInteger(const std::string& name, int value) {
    DWORD v = static_cast<DWORD>(value);
    PutData(name, REG_DWORD, &v, sizeof v);
}

bool TRegistry::DeleteValue(const std::string& name) {
    lastError_ = ::RegDeleteValueW(currentKey_.Get(), Widen(name).c_str());
    return lastError_ == ERROR_SUCCESS;
}

// Names enumerated one index at a time; the buffer grows until a name fits
// (value names go up to 16383 characters).
template <class Enumerate>
static std::vector<std::wstring> EnumNames(Enumerate enumerate) {
    std::vector<std::wstring> names;
    // 256 characters fits most names. On ERROR_MORE_DATA the same index is retried with twice the
    // buffer: 512, 1024, and so on up to 32768.
    std::vector<wchar_t> buf(256);
    for (DWORD i = 0;;) {
        DWORD len = static_cast<DWORD>(buf.size());
        LONG err = enumerate(i, buf.data(), &len);
        if (err == ERROR_MORE_DATA && buf.size() < 32768) {
            buf.resize(buf.size() * 2);
            continue;
        }
        // ERROR_NO_MORE_ITEMS ends the list normally. Any other error, including a name still too
        // long at 32768, also stops it and keeps the names found so far.
        if (err != ERROR_SUCCESS) break;
        // len comes back without the terminating NUL, so the name is taken by length.
        names.emplace_back(buf.data(), len);
        ++i;
    }
    return names;
}

static std::vector<std::wstring> EnumKeyNames(HKEY key) {
    return EnumNames([key](DWORD i, wchar_t* name, DWORD* len) {
        return ::RegEnumKeyExW(key, i, name, len, nullptr, nullptr, nullptr, nullptr);
    });
}

static std::vector<std::string> NarrowAll(const std::vector<std::wstring>& wide) {
    std::vector<std::string> names;
    names.reserve(wide.size());
    for (const std::wstring& name : wide) names.push_back(Narrow(name));
    return names;
}

std::vector<std::string> TRegistry::GetKeyNames() {
    if (!currentKey_) return {};
    return NarrowAll(EnumKeyNames(currentKey_.Get()));
}

std::vector<std::string> TRegistry::GetValueNames() {
    if (!currentKey_) return {};
    return NarrowAll(EnumNames([this](DWORD i, wchar_t* name, DWORD* len) {
        return ::RegEnumValueW(currentKey_.Get(), i, name, len, nullptr, nullptr, nullptr, nullptr);
    }));
}

namespace {

void ListNames(HKEY root, const std::string& key, bool keys, std::vector<std::string>& list) {
    // Each call uses its own TRegistry opened read-only, so a caller's open key is never
    // disturbed.
    TRegistry reg(KEY_READ);
    reg.SetRootKey(root);
    if (!reg.OpenKeyReadOnly(key)) return;
    // Names are appended to list and never replace it. A key that cannot be opened leaves list
    // unchanged.
    for (std::string& name : keys ? reg.GetKeyNames() : reg.GetValueNames()) list.push_back(std::move(name));
}

}  // namespace

void ListRegistryKeyNames(HKEY root, const std::string& key, std::vector<std::string>& list) {
    ListNames(root, key, true, list);
}

void ListRegistryValueNames(HKEY root, const std::string& key, std::vector<std::string>& list) {
    ListNames(root, key, false, list);
}

std::string ReadRegistryString(HKEY root, const std::string& key, const std::string& name) {
    TRegistry reg(KEY_READ);
    reg.SetRootKey(root);
    if (!reg.OpenKeyReadOnly(key)) return std::string();
    // A missing value, an empty string and a value of another type all come back as an empty
    // string.
    try {
        return reg.ReadString(name);
    } catch (const ERegistryException&) {
        return std::string();  // not a string value
    }
}

std::vector<std::wstring> ListRegistryKeyNames(HKEY root, const std::wstring& key) {
    OwnedKey opened;
    // The wide forms use the registry directly with KEY_READ and never narrow names through the
    // code page. Failure to open gives an empty list.
    if (::RegOpenKeyExW(root, key.c_str(), 0, KEY_READ, opened.Put()) != ERROR_SUCCESS) return {};
    return EnumKeyNames(opened.Get());
}

std::vector<std::wstring> ListRegistryValueNames(HKEY root, const std::wstring& key) {
    OwnedKey opened;
    if (::RegOpenKeyExW(root, key.c_str(), 0, KEY_READ, opened.Put()) != ERROR_SUCCESS) return {};
    return EnumNames([&opened](DWORD i, wchar_t* name, DWORD* len) {
        return ::RegEnumValueW(opened.Get(), i, name, len, nullptr, nullptr, nullptr, nullptr);
    });
}

std::wstring ReadRegistryString(HKEY root, const std::wstring& key, const std::wstring& name) {
    OwnedKey opened;
    if (::RegOpenKeyExW(root, key.c_str(), 0, KEY_READ, opened.Put()) != ERROR_SUCCESS) return std::wstring();
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
    if (QueryValue(opened.Get(), name, type, data) != ERROR_SUCCESS) return std::wstring();
    // Types other than REG_SZ and REG_EXPAND_SZ read as an empty string, the same as a missing
    // value.
    return type == REG_SZ || type == REG_EXPAND_SZ ? TextOf(data) : std::wstring();
}

std::optional<std::vector<BYTE>> ReadRegistryData(HKEY root, const std::wstring& key, const std::wstring& name) {
    OwnedKey opened;
    if (::RegOpenKeyExW(root, key.c_str(), 0, KEY_READ, opened.Put()) != ERROR_SUCCESS) return std::nullopt;
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
    if (QueryValue(opened.Get(), name, type, data) != ERROR_SUCCESS) return std::nullopt;
    // The raw bytes of a value of any type. nullopt tells a missing key or value apart from a
    // value that is empty.
    return data;
}

bool WriteRegistryString(HKEY root, const std::wstring& key, const std::wstring& name, const std::wstring& value) {
    OwnedKey opened;
    // The key path is created when missing. A key that cannot be created or opened gives false,
    // while a failed write of the value throws.
    if (::RegCreateKeyExW(root, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr,
                          opened.Put(), nullptr) != ERROR_SUCCESS)
        return false;
    if (::RegSetValueExW(opened.Get(), name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                         static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))) != ERROR_SUCCESS)
        throw ERegistryException(Format("Failed to set data for '%s'", Narrow(name).c_str()));
    return true;
}

bool RegistryKeyExists(HKEY root, const std::wstring& key) {
    OwnedKey probe;
    return ::RegOpenKeyExW(root, key.c_str(), 0, STANDARD_RIGHTS_READ | KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS,
                           probe.Put()) == ERROR_SUCCESS;
}

// Deletes the key together with all its subkeys and values.
bool DeleteRegistryKey(HKEY root, const std::wstring& key) {
    // An empty path would make RegDeleteTree empty the root itself.
    return !key.empty() && ::RegDeleteTreeW(root, key.c_str()) == ERROR_SUCCESS;
}

}  // namespace ad
