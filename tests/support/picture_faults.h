// The fault test of a picture file that cannot be written, for every surface
// a test program instantiates it with (INSTANTIATE_TEST_SUITE_P(name,
// PictureFaults, ::testing::Values(PictureSurface{...}), surfaceName)).
#pragma once

#include "support/batch_faults.h"

namespace qv::testing {

TEST_P(PictureFaults, PictureThatCannotBeWritten) {
    for (bool fullDisk : {false, true}) {
        SCOPED_TRACE(fullDisk ? "pict1.bmp on a full disk" : "pict1.bmp is a directory");
        fs::remove_all(out_);
        fs::create_directory(out_);
        if (fullDisk)
            fs::create_symlink("/dev/full", out_ / "pict1.bmp");
        else
            fs::create_directory(out_ / "pict1.bmp");
        BatchRun r = batch(outArgs(), "// before\nv:=vec(0110,(a,b));\nf(a,b):=a&b;\nw:=vec(1,h);\n", pictures());
        expectIoFailure(r, "pict1.bmp");
        const std::string p = page();
        // Everything before the picture is on the page, in order, and nothing after it ran.
        const std::string before = kHeader + "<BR><FONT size=3> before</FONT></BR>\r\n" +
                                   "<P><FONT size=3 color=#FF0000>>>v:=vec(0110,(a,b));</FONT></P>\r\n";
        EXPECT_EQ(p.rfind(before, 0), 0u) << p;
        EXPECT_NE(p.find(">>f(a,b):=a&b;"), std::string::npos);
        EXPECT_EQ(p.find("w:=vec"), std::string::npos);
        EXPECT_EQ(log(), "// before\r\nv:=vec(0110,(a,b));\r\nf(a,b):=a&b;\r\n");
    }
}

}  // namespace qv::testing
