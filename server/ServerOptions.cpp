/*
 * Turns the argument list into a ServerOptions in one left-to-right pass, then checks the rules
 * that involve several options. The first problem ends parsing with a text in `error` and no
 * options.
 */
#include "ServerOptions.h"

#include <exception>

namespace gameserver {

namespace {
// Refuses trailing characters, so "80x" fails, and turns the exceptions stoll throws for
// non-numbers and overflow into false. `out` changes only on success.
bool toInteger(const std::string& text, std::int64_t low, std::int64_t high, std::int64_t& out) {
    try {
        std::size_t used = 0;
        const long long value = std::stoll(text, &used);
        if (used != text.size() || value < low || value > high) return false;
        out = value;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
}  // namespace

const char* ServerOptions::usage() {
    // Kept by hand, so an option added to parse needs its line here too.
    return "usage: alchemy-server --port PORT --data DIR [--host ADDRESS] [--app-version X.Y.Z]\n"
           "                      [--max-backup-bytes N] [--quiet]\n"
           "       alchemy-server --data DIR add-present --item ID [--num N] --title TEXT\n"
           "                      [--user ACCOUNT_ID] [--expires-in SECONDS]\n"
           "PORT 0 picks a free port; the chosen one is printed.\n";
}

std::optional<ServerOptions> ServerOptions::parse(const std::vector<std::string>& args, std::string& error) {
    ServerOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next argument and moves the loop's own index past it: for "--port 80" at index
        // 0 it reads index 1, and the loop goes on at 2. `arg` stays bound to the option's name,
        // so error texts still name the option.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        auto number = [&](std::int64_t low, std::int64_t high, std::int64_t& out) {
            std::string text;
            if (!value(text)) return false;
            if (!toInteger(text, low, high, out)) {
                error = arg + ": not a number in range: " + text;
                return false;
            }
            return true;
        };
        // Holds numbers whose field has another type until they are range-checked; the present
        // fields are int64 already and are filled directly.
        std::int64_t n = 0;
        if (arg == "add-present") {
            options.addPresent = true;
        } else if (arg == "--host") {
            if (!value(options.host)) return std::nullopt;
        } else if (arg == "--port") {
            if (!number(0, 65535, n)) return std::nullopt;
            options.port = static_cast<int>(n);
        } else if (arg == "--data") {
            if (!value(options.dataDir)) return std::nullopt;
        } else if (arg == "--app-version") {
            if (!value(options.appVersion)) return std::nullopt;
        } else if (arg == "--max-backup-bytes") {
            if (!number(1, INT64_MAX, n)) return std::nullopt;
            options.maxBackupBytes = static_cast<std::uint64_t>(n);
        } else if (arg == "--quiet") {
            options.quiet = true;
        } else if (arg == "--user") {
            if (!value(options.presentUser)) return std::nullopt;
        } else if (arg == "--item") {
            // The lower bound of 1 leaves 0 free to mean "not given", which the check after the
            // loop relies on.
            if (!number(1, INT32_MAX, options.presentItem)) return std::nullopt;
        } else if (arg == "--num") {
            if (!number(1, INT32_MAX, options.presentNum)) return std::nullopt;
        } else if (arg == "--title") {
            if (!value(options.presentTitle)) return std::nullopt;
        } else if (arg == "--expires-in") {
            if (!number(1, INT32_MAX, options.presentExpiresIn)) return std::nullopt;
        } else {
            error = "unknown argument: " + arg;
            return std::nullopt;
        }
    }
    // Checked after the loop so that options may come in any order, before or after "add-present".
    if (options.dataDir.empty()) {
        error = "--data DIR is required";
        return std::nullopt;
    }
    if (options.addPresent && (options.presentItem == 0 || options.presentTitle.empty())) {
        error = "add-present needs --item and --title";
        return std::nullopt;
    }
    return options;
}

}  // namespace gameserver
