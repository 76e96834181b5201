#pragma once
// A project linked to an IGL file beside a program folder for the fake
// converter, and the converter records of the IGL tests.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/tests/workbook_readback.h"
#include "data/tests/projects_testenv.h"
#include "editions/zuv/igl.h"
#include "editions/zuv/iglsettings.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fs.h"
#include "testsupport/testsupport.h"

namespace zuvigl_test {

namespace izuv = tamo::editions::zuv;
namespace isfs = std::filesystem;
namespace testsupport = tamo::testsupport;
namespace fs = tamo::fs;
namespace cp = tamo::cp;

// One converter record: group, list mark, end mark, symbol, code and the
// skip column, each in its column.
inline std::string iglRecord(const std::string& group, const std::string& list, const std::string& end,
                             const std::string& symbol, const std::string& code, char skip = ' ') {
    std::string r(90, ' ');
    r.replace(0, group.size(), group);
    r.replace(4, list.size(), list);
    r.replace(15, end.size(), end);
    r.replace(30, symbol.size(), symbol);
    r.replace(50, code.size(), code);
    r[81] = skip;
    return r;
}

// The records of a table as "FIELD|FIELD" lines, read by dbfread, with the
// code page the table is flagged for first.
inline std::string iglDbfRead(const std::string& table, const std::string& fields) {
    return readback::python(
               "import sys, dbfread\n"
               "t = dbfread.DBF(sys.argv[1])\n"
               "print(t.encoding)\n"
               "for r in t:\n"
               "  print('|'.join(str(r[k]).rstrip() for k in sys.argv[2].split(',')))\n",
               {table, fields})
        .out;
}

class ZuvIglTest : public projects_test::ProjectsEnv {
protected:
    void SetUp() override {
        // The environment points TEMP at its own folder, which it removes.
        const char* temp = std::getenv("TEMP");
        oldTemp_ = temp ? std::optional<std::string>(temp) : std::nullopt;
        ProjectsEnv::SetUp();
        igl = root / "igl";
        bin = root / "bin";
        proj = projects / "Anlage";
        for (const auto& d : {igl, bin, proj}) isfs::create_directories(d);
        izuv::setIglConverterFolder(bin.string());
    }
    void TearDown() override {
        izuv::setIglConverterFolder({});
        ProjectsEnv::TearDown();
        if (oldTemp_)
            ::setenv("TEMP", oldTemp_->c_str(), 1);
        else
            ::unsetenv("TEMP");
    }
    // The fake converter: records its folder, its arguments and whether its
    // output file existed, then writes the output from "fixture.txt" (or
    // never ends).
    void writeConverter(const std::string& name, bool endless = false) {
        const isfs::path script = bin / name;
        std::string body =
            "#!/bin/sh\n"
            "out=\"${2%\\[U:100\\]}\"\n"
            "{ pwd; printf '%s\\n' \"$@\"; [ -e \"$out\" ] && echo existed; } > " +
            testsupport::shellWord((root / "args.txt").string()) + "\n";
        body += endless ? std::string("exec sleep 100000\n")
                        : "cat " + testsupport::shellWord((root / "fixture.txt").string()) + " > \"$out\"\n";
        testsupport::writeAll(script, body);
        ::chmod(script.c_str(), 0755);
    }
    std::vector<std::string> converterLog() const {
        std::vector<std::string> lines;
        const auto bytes = fs::readFile(root / "args.txt");
        std::string line;
        for (char c : bytes ? *bytes : std::string()) {
            if (c == '\n') {
                lines.push_back(line);
                line.clear();
            } else {
                line += c;
            }
        }
        return lines;
    }
    // Links the project to the IGL file (created when asked).
    std::unique_ptr<izuv::ZUVSETTINGS> link(const std::string& name = "ANLAGE.IGL", bool create = true) {
        if (create) testsupport::writeAll(igl / name, "IGL\r\n");
        auto s = std::make_unique<izuv::ZUVSETTINGS>(proj.string());
        EXPECT_TRUE(s->SETIGLFILE(proj.string(), (igl / name).string()));
        return s;
    }
    void writeOutput(const std::vector<std::string>& records, const isfs::path& file) {
        std::string text;
        for (const auto& r : records) text += cp::fromUtf8(r, cp::CodePage::CP850) + "\r\n";
        testsupport::writeAll(file, text);
    }

    isfs::path igl, bin, proj;

private:
    std::optional<std::string> oldTemp_;
};

}  // namespace zuvigl_test
