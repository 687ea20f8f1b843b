// The Karnaugh map on the page: exact bytes of the table for a grid the
// command has read, appended after what the page held, and a missing work
// folder as an input/output error.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "analyses/karnaugh.h"
#include "output/html_page.h"
#include "output/file_io.h"
#include "output/picture.h"

namespace qv {
namespace {

// A map is no picture: any call of the factory fails the test.
class NoPictures final : public SurfaceFactory {
public:
    std::unique_ptr<Surface> create() override {
        ADD_FAILURE() << "the Karnaugh map asked for a picture";
        return nullptr;
    }
    PictureLimits limits() const override {
        ADD_FAILURE() << "the Karnaugh map asked for picture limits";
        return {};
    }
};

Talphabet names(const std::vector<std::string>& list) {
    Talphabet a;
    for (const auto& n : list) a.append(n);
    return a;
}

Tfuncvector mapVector(const std::vector<std::string>& inputs, const std::string& digits) {
    Tfuncvector v;
    v.alphabet = names(inputs);
    v.values.clear();
    for (char d : digits) v.values.push_back(d == '1' ? 1 : 0);
    v.top = static_cast<int>(v.values.size()) - 1;
    return v;
}

class HtmlKarnaugh : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        dir_ = std::filesystem::temp_directory_path() /
               ("qv_html_karnaugh_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::create_directories(dir_);
        session_.workDir = dir_.string() + "/";
        writeNewFile(page_.pagePath(), "earlier\r\n");
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // The map of `v` on the page, its grid read as the Karnaugh command reads it.
    void map(const Tfuncvector& v, const Talphabet& rows, const Talphabet& columns) {
        KarnaughGrid grid;
        ASSERT_TRUE(karnaughGrid(v, rows, columns, grid));
        page_.karnaughMap(rows, columns, grid);
    }

    // What the map added after the line already on the page.
    std::string added() {
        const std::string all = readWholeFile(page_.pagePath());
        EXPECT_EQ(all.rfind("earlier\r\n", 0), 0u) << "the earlier page content was lost";
        return all.substr(9);
    }

    std::filesystem::path dir_;
    Session session_;
    NoPictures factory_;
    HtmlPage page_{session_, factory_};
};

const std::string kOpen =
    "<TABLE align=\"center\" width:=\"50%\" cellpadding=\"1\" cellspacing=\"0\" border=\"1\">\r\n";

TEST_F(HtmlKarnaugh, MajorityOfThreeFiveLines) {
    map(mapVector({"a", "b", "c"}, "00010111"), names({"a"}), names({"b", "c"}));
    EXPECT_EQ(added(),
              kOpen +
                  "<TR><TD><TABLE cellpadding=\"0\" ><TR><TD>&nbsp&nbspb c </TD></TD><TR><TD>a </TD></TD></TABLE>"
                  "</TD><TD>00</TD><TD>01</TD><TD>11</TD><TD>10</TD></TR>\r\n"
                  "<TR><TD>0</TD><TD>0</TD><TD>0</TD><TD>1</TD><TD>0</TD></TR>\r\n"
                  "<TR><TD>1</TD><TD>0</TD><TD>1</TD><TD>1</TD><TD>1</TD></TR>\r\n"
                  "</TABLE>\r\n");
    EXPECT_EQ(session_.errorCode, ErrNone);
}

TEST_F(HtmlKarnaugh, CornerNamesFollowTheGroupsInTheirOrder) {
    // a>b with the columns labelled by a and the rows by b: cell (b, a).
    map(mapVector({"a", "b"}, "1101"), names({"b"}), names({"a"}));
    EXPECT_EQ(added(),
              kOpen +
                  "<TR><TD><TABLE cellpadding=\"0\" ><TR><TD>&nbsp&nbspa </TD></TD><TR><TD>b </TD></TD></TABLE>"
                  "</TD><TD>0</TD><TD>1</TD></TR>\r\n"
                  "<TR><TD>0</TD><TD>1</TD><TD>0</TD></TR>\r\n"
                  "<TR><TD>1</TD><TD>1</TD><TD>1</TD></TR>\r\n"
                  "</TABLE>\r\n");
}

TEST_F(HtmlKarnaugh, TwoMapsAppendOneAfterTheOther) {
    const auto v = mapVector({"p", "q"}, "0110");
    map(v, names({"p"}), names({"q"}));
    const std::string first = added();
    map(v, names({"p"}), names({"q"}));
    EXPECT_EQ(added(), first + first);
    EXPECT_EQ(first.substr(first.size() - 10), "</TABLE>\r\n");
}

TEST_F(HtmlKarnaugh, MissingWorkFolderIsAnInputOutputError) {
    session_.workDir = (dir_ / "missing").string() + "/";
    const Tfuncvector v = mapVector({"a"}, "01");
    KarnaughGrid grid;
    ASSERT_TRUE(karnaughGrid(v, names({"a"}), names({}), grid));
    EXPECT_THROW(page_.karnaughMap(names({"a"}), names({}), grid), IoError);
}

}  // namespace
}  // namespace qv
