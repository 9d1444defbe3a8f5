/*
 * Turns command-line options into calls on one DatabaseBuilder and its outcome into an exit code:
 * 0 when the database was written, 1 when building threw, 2 for a bad command line. The options
 * are collected as plain strings first, so a bad command line is refused before a builder exists.
 * The passphrase comes from the build settings, not from an option.
 */
#include "DatabaseBuilder.h"
#include "TsvTable.h"

#include <BuildSettings.h>

#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace {

int usage() {
    std::cerr << "usage: db-builder --schema FILE --out FILE [--data DIR]... [--scripts DIR] [--player-schema FILE]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string schema;
    std::string out;
    std::vector<std::string> data;
    std::string scripts;
    std::string playerSchema;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Options come in pairs, so a name in last place has no value: "--schema a.sql --out" ends
        // here at "--out".
        if (i + 1 >= argc) {
            return usage();
        }
        std::string value = argv[++i];
        if (arg == "--schema") {
            schema = value;
        } else if (arg == "--out") {
            out = value;
        } else if (arg == "--data") {
            // "--data" may be repeated and the folders keep their order; for the other options the
            // last value wins.
            data.push_back(value);
        } else if (arg == "--scripts") {
            scripts = value;
        } else if (arg == "--player-schema") {
            playerSchema = value;
        } else {
            return usage();
        }
    }
    if (schema.empty() || out.empty()) {
        return usage();
    }
    try {
        content::DatabaseBuilder builder(schema, out);
        for (const auto& dir : data) {
            builder.addDataFolder(dir);
        }
        if (!scripts.empty()) {
            builder.setScriptFolder(scripts);
        }
        if (!playerSchema.empty()) {
            builder.setPlayerSchema(playerSchema);
        }
        std::size_t rows = builder.build(std::string(settings::kDatabasePassphrase));
        std::cout << "db-builder: wrote " << out << " (" << rows << " rows)\n";
    } catch (const std::exception& e) {
        std::cerr << "db-builder: error: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
