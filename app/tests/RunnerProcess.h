// What the tevrin-run tests share: a folder per test with a program folder of stand-in
// plug-ins, fixture projects assembled with zqasm, and the runner started as a child
// process with a fixed argument vector.
#pragma once

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

struct ProcessResult {
    int status = -1; // the exit status, or -1 when the child did not exit normally
    std::string out;
    std::string err;
};

inline std::string ReadWholeFile(const std::string& a_path)
{
    std::ifstream in(a_path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A child process started by StartProcess; WaitProcess collects it.
struct ChildProcess {
    pid_t pid = -1;
    std::string outPath;
    std::string errPath;
};

// Starts a_program with a_args; standard output and error go to files in a_folder. The
// environment is this process's with a_env (NAME=value) put over it. A child that could
// not be started has pid -1 (and the test has failed).
inline ChildProcess StartProcess(const std::string& a_program, const std::vector<std::string>& a_args,
                                 const std::string& a_folder, const std::vector<std::string>& a_env = {})
{
    std::vector<std::string> envText;
    for (char** e = environ; *e != nullptr; ++e) {
        std::string entry = *e;
        bool replaced = false;
        for (const std::string& over : a_env)
            replaced |= entry.compare(0, over.find('=') + 1, over, 0, over.find('=') + 1) == 0;
        if (!replaced) envText.push_back(entry);
    }
    envText.insert(envText.end(), a_env.begin(), a_env.end());
    std::vector<char*> envp;
    for (std::string& e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);

    std::vector<std::string> argText{a_program};
    argText.insert(argText.end(), a_args.begin(), a_args.end());
    std::vector<char*> argv;
    for (std::string& a : argText) argv.push_back(a.data());
    argv.push_back(nullptr);

    ChildProcess child;
    child.outPath = a_folder + "/child.out";
    child.errPath = a_folder + "/child.err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, child.outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, child.errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, a_program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << a_program;
        return child;
    }
    child.pid = pid;
    return child;
}

// Whether the child has ended; it stays to be collected by WaitProcess.
inline bool HasEnded(const ChildProcess& a_child)
{
    if (a_child.pid < 0) return true;
    siginfo_t info = {};
    if (waitid(P_PID, id_t(a_child.pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0) return true;
    return info.si_pid == a_child.pid;
}

// Waits for the child and reads what it wrote.
inline ProcessResult WaitProcess(const ChildProcess& a_child)
{
    ProcessResult result;
    if (a_child.pid < 0) return result;
    // A generous limit, only so that a hanging child cannot hang the suite.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(3);
    int wstatus = 0;
    while (waitpid(a_child.pid, &wstatus, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(a_child.pid, SIGKILL);
            waitpid(a_child.pid, &wstatus, 0);
            ADD_FAILURE() << "the child did not end";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (WIFEXITED(wstatus)) result.status = WEXITSTATUS(wstatus);
    result.out = ReadWholeFile(a_child.outPath);
    result.err = ReadWholeFile(a_child.errPath);
    return result;
}

inline ProcessResult RunProcess(const std::string& a_program, const std::vector<std::string>& a_args,
                                const std::string& a_folder, const std::vector<std::string>& a_env = {})
{
    return WaitProcess(StartProcess(a_program, a_args, a_folder, a_env));
}

// The value of a field of the --state object, as its text (a string with its quotes).
inline std::string Field(const std::string& a_json, const std::string& a_name)
{
    const std::string key = "\"" + a_name + "\": ";
    size_t at = a_json.find(key);
    if (at == std::string::npos) return "<missing " + a_name + ">";
    at += key.size();
    size_t end = at;
    if (a_json[at] == '"') {
        for (end = at + 1; end < a_json.size() && a_json[end] != '"'; ++end)
            if (a_json[end] == '\\') ++end;
        ++end;
    } else {
        end = a_json.find_first_of(",}", at);
    }
    return a_json.substr(at, end - at);
}

class RunnerFolder {
public:
    RunnerFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tevrin-run-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
        m_path = pattern;
        std::filesystem::create_directory(Plugins());
    }
    ~RunnerFolder() { std::filesystem::remove_all(m_path); }
    RunnerFolder(const RunnerFolder&) = delete;
    RunnerFolder& operator=(const RunnerFolder&) = delete;

    const std::string& Path() const { return m_path; }
    std::string At(const std::string& a_name) const { return m_path + "/" + a_name; }
    // The program folder the runner binds from (TEVRIN_PROGRAM_FOLDER).
    std::string Plugins() const { return At("plugins"); }

    void Write(const std::string& a_name, const std::string& a_bytes) const
    {
        std::ofstream(At(a_name), std::ios::binary) << a_bytes;
    }

    // Stand-ins for the LCD, keyboard and display controller, the sound device, and the
    // template library.
    void LinkStandInPlugins() const
    {
        const std::string devices = TEST_DEVICE_DIR;
        Link(devices + "/lcd_good/Lumsel.dll", "Lumsel.dll");
        Link(devices + "/key_good/ZqKey.dll", "ZqKey.dll");
        Link(devices + "/display_good/QV5820.dll", "QV5820.dll");
        Link(SOUND_DEVICE_PATH, "Aurix30.dll");
        Link(ZQDATA_PATH, "ZqData.dll");
    }

    // Assembles a_source into a_name.bin (the fixed ROM) with listing and map, and writes
    // a_name.prj loading them. Returns the project's path.
    std::string AssembleProject(const std::string& a_name, const std::string& a_source) const
    {
        Write(a_name + ".asm", a_source);
        ProcessResult r = RunProcess(ZQASM_PATH,
                                     {At(a_name + ".asm"), "-o", At(a_name + ".bin"), "-l", At(a_name + ".lst"),
                                      "-m", At(a_name + ".map")},
                                     m_path);
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        Write(a_name + ".prj", "$[LoadFile]$\n" + a_name + ".bin 0 38000\n$[ListFile]$\n" + a_name +
                                   ".lst\n$[MapFile]$\n" + a_name + ".map\n");
        return At(a_name + ".prj");
    }

    // tevrin-run with the stand-in program folder.
    ProcessResult Run(const std::vector<std::string>& a_args) const { return WaitProcess(Start(a_args)); }
    ChildProcess Start(const std::vector<std::string>& a_args) const
    {
        return StartProcess(TEVRIN_RUN_PATH, a_args, m_path, {"TEVRIN_PROGRAM_FOLDER=" + Plugins()});
    }

private:
    void Link(const std::string& a_target, const std::string& a_name) const
    {
        ASSERT_TRUE(std::filesystem::exists(a_target)) << a_target;
        std::filesystem::create_symlink(a_target, Plugins() + "/" + a_name);
    }

    std::string m_path;
};

// The demo's program folder: the real plug-ins that are built beside tevrin-run; a slot
// whose plug-in is not built yet gets its stand-in. True when every slot in a_needed is
// real.
inline bool LinkBuiltPlugins(const RunnerFolder& a_folder, std::initializer_list<const char*> a_needed)
{
    const std::string built = PROGRAM_FOLDER;
    const std::vector<std::pair<std::string, std::string>> slotFiles = {
        {"Lumsel.dll", "lcd_good"}, {"ZqKey.dll", "key_good"}, {"QV5820.dll", "display_good"}};
    bool all = true;
    for (const auto& [file, standIn] : slotFiles) {
        const bool real = std::filesystem::exists(built + "/" + file);
        for (const char* needed : a_needed) all &= !(file == needed && !real);
        std::filesystem::create_symlink(real ? built + "/" + file : std::string(TEST_DEVICE_DIR) + "/" + standIn + "/" + file,
                                        a_folder.Plugins() + "/" + file);
    }
    std::filesystem::create_symlink(SOUND_DEVICE_PATH, a_folder.Plugins() + "/Aurix30.dll");
    std::filesystem::create_symlink(ZQDATA_PATH, a_folder.Plugins() + "/ZqData.dll");
    return all;
}
