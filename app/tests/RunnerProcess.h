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
#include <sstream>
#include <string>
#include <thread>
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

// Starts a_program with a_args; standard output and error go to files in a_folder. The
// environment is this process's with a_env (NAME=value) put over it.
inline ProcessResult RunProcess(const std::string& a_program, const std::vector<std::string>& a_args,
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

    const std::string outPath = a_folder + "/child.out", errPath = a_folder + "/child.err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    ProcessResult result;
    const int spawned = posix_spawn(&pid, a_program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << a_program;
        return result;
    }
    // A generous limit, only so that a hanging child cannot hang the suite.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(3);
    int wstatus = 0;
    while (waitpid(pid, &wstatus, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &wstatus, 0);
            ADD_FAILURE() << a_program << " did not end";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (WIFEXITED(wstatus)) result.status = WEXITSTATUS(wstatus);
    result.out = ReadWholeFile(outPath);
    result.err = ReadWholeFile(errPath);
    return result;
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
    ProcessResult Run(const std::vector<std::string>& a_args) const
    {
        return RunProcess(TEVRIN_RUN_PATH, a_args, m_path, {"TEVRIN_PROGRAM_FOLDER=" + Plugins()});
    }

private:
    void Link(const std::string& a_target, const std::string& a_name) const
    {
        ASSERT_TRUE(std::filesystem::exists(a_target)) << a_target;
        std::filesystem::create_symlink(a_target, Plugins() + "/" + a_name);
    }

    std::string m_path;
};
