// What the fault tests of the headless runner share: one run of the runner
// with its exit status and its two streams, a scratch root with an output
// folder, and the check of an input/output failure that names its file. The
// runner's tests (no toolkit) and the Qt tests (the Qt surface) both use it.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/runner.h"
#include "output/picture.h"
#include "support/files.h"

namespace qv::testing {

namespace fs = std::filesystem;

inline const std::string kHeader = "<HTML>\r\n<BODY>\r\n<FONT size=3>\r\n";

struct BatchRun {
    int code = -1;
    std::string out;
    std::string err;
};

inline BatchRun batch(const std::vector<std::string>& args, const std::string& input, qv::SurfaceFactory& pictures) {
    std::istringstream in(input);
    std::ostringstream out, err;
    BatchRun r;
    r.code = qv::runBatch(args, in, false, out, err, pictures);
    r.out = out.str();
    r.err = err.str();
    return r;
}


class Faults : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "quorvel-faults-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        out_ = root_ / "out";
        fs::create_directory(out_);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    std::vector<std::string> outArgs() const { return {"--out", out_.string()}; }
    std::string page() const { return readFileIfAny(out_ / "page001.html"); }
    std::string log() const { return readFileIfAny(out_ / "tempwork.lwk"); }

    fs::path root_;
    fs::path out_;
};

// The runner failed with an input/output error that names `file`.
inline void expectIoFailure(const BatchRun& r, const std::string& file) {
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("quorvel-batch: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(file), std::string::npos) << "message does not name " << file << ": " << r.err;
}

// A picture that cannot be written, with the surface of the instantiation:
// a suite instantiates PictureFaults with its surfaces.
struct PictureSurface {
    const char* name;
    SurfaceFactory& (*factory)();
};

class PictureFaults : public Faults, public ::testing::WithParamInterface<PictureSurface> {
protected:
    SurfaceFactory& pictures() { return GetParam().factory(); }
};

inline void PrintTo(const PictureSurface& s, std::ostream* os) { *os << s.name; }

inline std::string surfaceName(const ::testing::TestParamInfo<PictureSurface>& i) { return i.param.name; }

}  // namespace qv::testing
