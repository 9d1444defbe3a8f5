/*
 * Turns the sounds named by a SoundPlan into MP3 files and places a copy of each under every
 * output directory. The plan is built from the data directories; each entry is synthesised to a
 * WAV in the work directory and handed to its own lame process. Copying starts only after all
 * those processes have ended with status 0, so a failed encode leaves the output directories
 * untouched.
 */
#include "SoundPlan.h"
#include "ToneSynth.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

extern char** environ;

namespace {

int usage() {
    std::cerr << "usage: sound-generator --data DIR [--data DIR]... --work DIR --out DIR [--out DIR]... [--lame PROGRAM] [--stamp FILE]\n";
    return 2;
}

/// Starts lame without a shell, so no path can be read as a command.
pid_t startLame(const std::string& lame, const std::string& wav, const std::string& mp3) {
    // These strings must outlive the spawn call, because argv holds pointers into them rather than
    // copies.
    std::vector<std::string> args = {lame, "--quiet", "-b", "64", wav, mp3};
    std::vector<char*> argv;
    for (auto& a : args) {
        argv.push_back(a.data());
    }
    // The argument array has no length, so the null pointer marks its end.
    argv.push_back(nullptr);
    pid_t pid = 0;
    // Returns an error number directly instead of setting errno, and looks up a name without a
    // slash in PATH.
    if (posix_spawnp(&pid, lame.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        return -1;
    }
    return pid;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::filesystem::path> data;
    std::vector<std::filesystem::path> outs;
    std::filesystem::path work;
    std::string lame = "lame", stamp;
    // Options come in name and value pairs after the program name, so a valid argc is odd: three
    // pairs give 7.
    if (argc % 2 == 0) {
        return usage();
    }
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string arg = argv[i], value = argv[i + 1];
        if (arg == "--data") data.emplace_back(value);
        else if (arg == "--out") outs.emplace_back(value);
        else if (arg == "--work") work = value;
        else if (arg == "--lame") lame = value;
        else if (arg == "--stamp") stamp = value;
        else return usage();
    }
    if (data.empty() || outs.empty() || work.empty()) {
        return usage();
    }
    try {
        sound::SoundPlan plan = sound::SoundPlan::fromData(data);
        std::filesystem::create_directories(work);
        // All encoders run at once; each is a separate short process.
        std::vector<std::pair<pid_t, std::string>> running;
        for (const auto& s : plan.sounds()) {
            // s.path may contain subdirectories; they are recreated under the work directory, and
            // the WAV sits beside its MP3.
            std::filesystem::path mp3 = work / s.path;
            std::filesystem::create_directories(mp3.parent_path());
            std::filesystem::path wav = mp3;
            wav.replace_extension(".wav");
            if (!sound::ToneSynth::writeWav(wav.string(), s.music ? sound::ToneSynth::loop(s.seed)
                                                                  : sound::ToneSynth::effect(s.seed))) {
                throw std::runtime_error("cannot write " + wav.string());
            }
            pid_t pid = startLame(lame, wav.string(), mp3.string());
            if (pid < 0) {
                throw std::runtime_error("cannot start " + lame + " (install Debian's lame package)");
            }
            running.emplace_back(pid, s.path);
        }
        bool failed = false;
        for (const auto& [pid, path] : running) {
            int status = 0;
            // A process killed by a signal has no exit status, so WIFEXITED is checked first. The
            // loop carries on after a failure, so every process is waited for and each failed
            // sound is reported.
            if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                std::cerr << "sound-generator: error: lame failed on " << path << "\n";
                failed = true;
            }
        }
        if (failed) {
            return 1;
        }
        for (const auto& s : plan.sounds()) {
            std::filesystem::path wav = work / s.path;
            wav.replace_extension(".wav");
            // The MP3 stays in the work directory; only the intermediate WAV is deleted.
            std::filesystem::remove(wav);
            for (const auto& out : outs) {
                std::filesystem::path target = out / s.path;
                std::filesystem::create_directories(target.parent_path());
                std::filesystem::copy_file(work / s.path, target, std::filesystem::copy_options::overwrite_existing);
            }
        }
        std::cout << "sound-generator: wrote " << plan.sounds().size() << " sounds\n";
        // Comes last, since an exception while copying skips it and leaves the stamp unwritten.
        if (!stamp.empty()) {
            std::ofstream(stamp) << plan.sounds().size() << " sounds\n";
        }
    } catch (const std::exception& e) {
        std::cerr << "sound-generator: error: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
