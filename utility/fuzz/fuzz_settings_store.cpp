// Any bytes as the settings store's file: reading keys and values never crashes, what
// the file says reads back the same after a round trip through the text form, and a
// write keeps every value that could be read before it.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/RegistryStore.h"
#include "platform/RegistryText.h"
#include "platform/SettingsLocation.h"
#include "utility/LException.h"
#include "utility/LRegKey.h"
#include "utility/SettingsTree.h"

namespace {

std::string StorePath()
{
    static const std::string path = [] {
        // A memory file system where there is one: every write syncs to disk.
        std::error_code error;
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm", error) && access("/dev/shm", W_OK) == 0
                ? std::filesystem::path("/dev/shm")
                : std::filesystem::temp_directory_path();
        std::string folder = (base / "tevrin-fuzz-XXXXXX").string();
        if (mkdtemp(folder.data()) == nullptr) std::abort();
        setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
        static const std::string created = folder;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(created, ignored);
        });
        std::filesystem::create_directories(folder + "/" + SettingsLocation::FOLDER_NAME);
        return folder + "/" + SettingsLocation::FOLDER_NAME + "/" + SettingsLocation::FILE_NAME;
    }();
    return path;
}

// The key path as LRegKey takes it, or empty when a name cannot be written that way.
bool JoinPath(const RegistryPath& a_path, std::string& a_strJoined)
{
    a_strJoined.clear();
    for (const std::string& part : a_path) {
        if (part.find('\\') != std::string::npos || part.find('\0') != std::string::npos) return false;
        if (!a_strJoined.empty()) a_strJoined += '\\';
        a_strJoined += part;
    }
    return true;
}

// Every call reads the whole file again, so a few dozen calls are enough.
void ReadSome(const RegistryTree& a_tree)
{
    int keys = 0;
    int values = 0;
    a_tree.ForEachKey([&](const RegistryPath& a_spelling, const RegistryTree::Key& a_key) {
        std::string path;
        if (++keys > 16 || !JoinPath(a_spelling, path)) return;
        LRegKey key;
        key.Open(LRegKey::CurrentUser(), path.c_str()); // it is in the file: must open
        for (const auto& [foldedName, named] : a_key.values) {
            const auto& [name, value] = named;
            if (name.find('\0') != std::string::npos) continue;
            if (++values > 32) return;
            try {
                const uint32_t number = key.GetDword(name.c_str());
                if (value.type != RegistryType::Dword || number != value.DwordValue()) __builtin_trap();
            } catch (const LRegistryException&) {
                if (value.type == RegistryType::Dword) __builtin_trap();
            }
            try {
                const std::string text = key.GetString(name.c_str());
                if (value.type != RegistryType::String || text != std::string(value.data.c_str())) __builtin_trap();
            } catch (const LRegistryException&) {
                if (value.type == RegistryType::String) __builtin_trap();
            }
        }
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_data, size_t a_size)
{
    const std::string path = StorePath();
    const std::string bytes(reinterpret_cast<const char*>(a_data), a_size);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;

    bool damaged = false;
    const RegistryTree tree = RegistryText::Parse(bytes, damaged);
    bool again = true;
    if (!(RegistryText::Parse(RegistryText::Format(tree), again) == tree) || again) __builtin_trap();

    try {
        ReadSome(tree);
        LRegKey program;
        try {
            program.Open(LRegKey::CurrentUser(), REG_KEY_TEVRIN);
            program.GetString(REG_VAL_LAST_PATH);
        } catch (const LRegistryException&) {
        }

        LRegKey fuzz;
        fuzz.Create(LRegKey::CurrentUser(), "software\\torvane\\Fuzz");
        fuzz.SetDword("Size", uint32_t(a_size));
        if (fuzz.GetDword("size") != uint32_t(a_size)) __builtin_trap();
    } catch (const LRegistryException&) {
        __builtin_trap(); // reads of what is there and writes to a working folder succeed
    }

    // The write kept everything that could be read before it.
    RegistryTree after;
    if (RegistryStore().Load(after, &damaged) != 0 || damaged) __builtin_trap();
    const RegistryPath fuzzKey{"software", "torvane", "fuzz"};
    tree.ForEachKey([&](const RegistryPath& a_spelling, const RegistryTree::Key& a_key) {
        RegistryPath folded;
        for (const std::string& part : a_spelling) folded.push_back(RegistryTree::Fold(part));
        for (const auto& [foldedName, named] : a_key.values) {
            if (folded == fuzzKey && foldedName == "size") continue; // the one value written
            const RegistryValue* kept = after.FindValue(a_spelling, named.first);
            if (kept == nullptr || !(*kept == named.second)) __builtin_trap();
        }
    });
    return 0;
}
