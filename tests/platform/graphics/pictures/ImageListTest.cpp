/*
 * Exercises the image list wrapper, the flat ImageList_* calls beneath it, theme icon drawing
 * through a list handle, and the shell's system image lists. Most tests share ListFixture: its
 * SetUp builds a two-image 4 x 4 list, and its DrawOn paints onto a fresh 6 x 5 canvas and returns
 * the pixels as rows of colour letters, so expected images read as text. Tests that change system
 * colours or the theme scheme put them back at the end so later tests see the defaults.
 */
#include "PictureTestUtil.h"
#include "platform/core/Exceptions.h"
#include "platform/graphics/ImgList.h"
#include "platform/graphics/ShellIcons.h"
#include "platform/graphics/Themes.h"
#include "tests/support/TempFolder.h"

namespace {

// A 4 x 4 list; image 0 is a red diamond on magenta (the mask colour).
struct ListFixture : ::testing::Test {
  TImageList list{4, 4};
  void SetUp() override {
    TBitmap b;
    Paint(b, {"mrrm", "rgrr", "rrrr", "mrrm"});
    // AddMasked makes every pixel of the mask colour transparent and returns the new image's
    // index; asserting 0 here and 1 below pins the indices the tests draw by.
    ASSERT_EQ(list.AddMasked(&b, clFuchsia), 0);
    TBitmap c;
    Paint(c, {"bbbb", "bkkb", "bkkb", "bbbb"});
    // Added with no mask, so every pixel of image 1 is opaque and its whole border shows when
    // drawn.
    ASSERT_EQ(list.Add(&c, nullptr), 1);
  }
  // The canvas is two columns and one row larger than an image, so anything drawn past the 4 x 4
  // area, such as the offset highlight of the disabled look, becomes visible.
  std::vector<std::string> DrawOn(TColor bg, std::function<void(TCanvas*)> f) {
    TBitmap dst;
    Blank(dst, 6, 5, bg);
    f(dst.Canvas());
    return Read(dst);
  }
};

TEST_F(ListFixture, DrawsNormalDisabledAndNothingForABadIndex) {
  EXPECT_EQ(list.Count(), 2);
  // Arguments are canvas, x, y, index: at x = 1 the image fills columns 1 to 4, and its masked
  // corners stay yellow because nothing is drawn there.
  EXPECT_EQ(DrawOn(clYellow, [&](TCanvas* c) { list.Draw(c, 1, 0, 0); }),
            (std::vector<std::string>{"yyrryy", "yrgrry", "yrrrry", "yyrryy", "yyyyyy"}));
  EXPECT_EQ(DrawOn(clYellow, [&](TCanvas* c) { list.Draw(c, 1, 0, 1); }),
            (std::vector<std::string>{"ybbbby", "ybkkby", "ybkkby", "ybbbby", "yyyyyy"}));
  // An index below 0, equal to Count, or far beyond draws nothing and does not throw.
  for (Integer bad : {-1, 2, 100})
    EXPECT_EQ(DrawOn(clYellow, [&](TCanvas* c) { list.Draw(c, 1, 0, bad); }),
              (std::vector<std::string>(5, "yyyyyy")))
        << bad;
  // Disabled: the shape in the 3D shadow colour with its highlight one pixel
  // to the lower right.
  SetSysColor(COLOR_BTNSHADOW, ColorToRGB(clGray));
  // Fixing both system colours makes the disabled rendering predictable; ResetSysColors at the end
  // restores them for later tests.
  SetSysColor(COLOR_BTNHIGHLIGHT, ColorToRGB(clWhite));
  // The trailing false asks for the disabled look; only its one-pixel-offset highlight reaches
  // column 5 and row 4.
  EXPECT_EQ(DrawOn(clYellow, [&](TCanvas* c) { list.Draw(c, 1, 0, 0, false); }),
            (std::vector<std::string>{"yyGGyy", "yGGGGy", "yGGGG.", "yyGG..", "yyy..y"}));
  ResetSysColors();
}

TEST_F(ListFixture, BackgroundBlendAndMaskStyles) {
  // With a background colour, masked pixels are filled with it, so the magenta corners of image 0
  // come out navy ('n') instead of showing the canvas.
  list.SetBkColor(clNavy);
  EXPECT_EQ(DrawOn(clYellow, [&](TCanvas* c) { list.Draw(c, 0, 0, 0); })[0], "nrrnyy");
  list.SetDrawingStyle(TDrawingStyle::dsTransparent);
  // dsTransparent ignores the background colour, so the corners show the yellow canvas again.
  EXPECT_EQ(DrawOn(clYellow, [&](TCanvas* c) { list.Draw(c, 0, 0, 0); })[0], "yrryyy");
  // Selected: half way to the blend colour (red and blue give purple).
  list.SetDrawingStyle(TDrawingStyle::dsSelected);
  // clNone clears the background colour, so the masked pixel at (0, 0) stays yellow while the red
  // pixel at (1, 0) is blended.
  list.SetBkColor(clNone);
  list.SetBlendColor(clBlue);
  TBitmap dst;
  Blank(dst, 4, 4, clYellow);
  list.Draw(dst.Canvas(), 0, 0, 0);
  EXPECT_EQ(ColorToRGB(dst.Canvas()->Pixels(1, 0)), ColorToRGB(clPurple));
  EXPECT_EQ(ColorToRGB(dst.Canvas()->Pixels(0, 0)), ColorToRGB(clYellow));
  list.SetDrawingStyle(TDrawingStyle::dsNormal);
  // itMask draws the mask instead of the image: opaque pixels come out black ('k') and masked ones
  // white ('.').
  EXPECT_EQ(DrawOn(clYellow, [&](TCanvas* c) { list.Draw(c, 0, 0, 0, TDrawingStyle::dsNormal, TImageType::itMask); }),
            (std::vector<std::string>{".kk.yy", "kkkkyy", "kkkkyy", ".kk.yy", "yyyyyy"}));
}

TEST_F(ListFixture, EditingTheList) {
  TBitmap g;
  Paint(g, {"gggg", "gggg", "gggg", "gggg"});
  // Inserting at 0 shifts the two fixture images to indices 1 and 2.
  list.Insert(0, &g, nullptr);
  EXPECT_EQ(list.Count(), 3);
  TBitmap out;
  ASSERT_TRUE(list.GetBitmap(0, &out));
  EXPECT_EQ(Read(out)[0], "gggg");
  ASSERT_TRUE(list.GetBitmap(1, &out));
  EXPECT_EQ(Read(out)[0], ".rr.") << "masked pixels in white without a background colour";
  // Before the move the order is green, diamond, box; moving index 0 to 2 gives diamond, box,
  // green.
  list.Move(0, 2);
  ASSERT_TRUE(list.GetBitmap(2, &out));
  EXPECT_EQ(Read(out)[0], "gggg");
  TBitmap y;
  Paint(y, {"yyyy", "yyyy", "yyyy", "yyyy"});
  list.Replace(0, &y, nullptr);
  ASSERT_TRUE(list.GetBitmap(0, &out));
  EXPECT_EQ(Read(out)[0], "yyyy");
  // GetBitmap signals a bad index by returning false, unlike Delete below, which throws.
  EXPECT_FALSE(list.GetBitmap(7, &out));
  list.Delete(1);
  EXPECT_EQ(list.Count(), 2);
  // Two images remain, so -1 and 2 are both out of range; FAIL runs only if Delete returns
  // normally.
  for (Integer bad : {-1, 2}) {
    try {
      list.Delete(bad);
      FAIL() << bad;
    } catch (const EInvalidOperation& e) {
      EXPECT_EQ(e.Message, u"Invalid ImageList Index");
    }
  }
  TBitmap small;
  Paint(small, {"rr", "rr"});
  // A bitmap smaller than the list's 4 x 4 image size is refused.
  EXPECT_THROW(list.Add(&small, nullptr), EInvalidOperation);
  // A wide bitmap adds one image per list width.
  TBitmap strip;
  Paint(strip, {"rrrrbbbbgggg", "rrrrbbbbgggg", "rrrrbbbbgggg", "rrrrbbbbgggg"});
  // The 12-pixel-wide strip is split into three 4-wide images; Add returns the first one's index,
  // 2, and the count goes from 2 to 5.
  EXPECT_EQ(list.Add(&strip, nullptr), 2);
  EXPECT_EQ(list.Count(), 5);
  list.SetWidth(8);  // a new size empties the list
  EXPECT_EQ(list.Count(), 0);
  list.Clear();
}

TEST_F(ListFixture, IconsInAndOut) {
  TIcon icon;
  // GetIcon turns image 0 and its mask into an icon of the list's size.
  list.GetIcon(0, &icon);
  ASSERT_FALSE(icon.Empty());
  EXPECT_EQ(icon.Width(), 4);
  TImageList other(4, 4);
  EXPECT_EQ(other.AddIcon(&icon), 0);
  TBitmap dst;
  Blank(dst, 4, 4, clYellow);
  other.Draw(dst.Canvas(), 0, 0, 0);
  // The mask went into the icon too: drawn from the second list, the corners stay yellow.
  EXPECT_EQ(Read(dst)[0], "yrry");
}

TEST_F(ListFixture, ChangesReachListenersAndLinks) {
  struct Counter : TObject {
    int n = 0;
    void Hit(TObject*) { ++n; }
  } k, kl;
  list.OnChange = TNotifyEvent(&k, &Counter::Hit);
  auto* link = new TChangeLink;
  link->OnChange = TNotifyEvent(&kl, &Counter::Hit);
  list.RegisterChanges(link);
  list.Delete(0);
  // Delete and the first SetBkColor each notify both the OnChange handler and the registered link;
  // setting the same colour again sends nothing, so both counts stop at 2.
  list.SetBkColor(clRed);
  list.SetBkColor(clRed);
  EXPECT_EQ(k.n, 2);
  EXPECT_EQ(kl.n, 2);
  // Between BeginUpdate and EndUpdate no event goes out; EndUpdate then sends a single one
  // covering the Clear and the SetMasked.
  list.BeginUpdate();
  list.Clear();
  list.SetMasked(false);
  EXPECT_EQ(k.n, 2);
  list.EndUpdate();
  EXPECT_EQ(k.n, 3) << "one event for the update";
  delete link;  // unregisters itself
  list.SetBkColor(clBlue);
  EXPECT_EQ(k.n, 4);
  // kl stays at the 3 it reached through EndUpdate, so the deleted link no longer hears changes
  // while the list's own handler does.
  EXPECT_EQ(kl.n, 3);
}

TEST(ImageListApi, DrawExColours) {
  // A 2 x 1 masked 32-bit list built through the flat API, with room for one image and growth by
  // one.
  HIMAGELIST h = ImageList_Create(2, 1, ILC_MASK | ILC_COLOR32, 1, 1);
  TBitmap b;
  Paint(b, {"rm"});
  ASSERT_EQ(ImageList_AddMasked(h, b.Handle(), ColorToRGB(clFuchsia)), 0);
  int cx = 0, cy = 0;
  ASSERT_TRUE(ImageList_GetIconSize(h, &cx, &cy));
  EXPECT_EQ(cx, 2);
  EXPECT_EQ(ImageList_GetImageCount(h), 1);
  struct Row {
    COLORREF listBk, bk;
    UINT style;
    std::string expected;
  };
  // Reading the rows: a CLR_DEFAULT draw colour falls back to the list's colour, CLR_NONE or
  // ILD_TRANSPARENT leave the masked pixel showing the yellow canvas, and an explicit draw colour
  // (lime) is used even when the list has none.
  const Row rows[] = {{CLR_NONE, CLR_DEFAULT, ILD_NORMAL, "ry"},      {ColorToRGB(clBlue), CLR_DEFAULT, ILD_NORMAL, "rb"},
                      {ColorToRGB(clBlue), CLR_NONE, ILD_NORMAL, "ry"}, {ColorToRGB(clBlue), CLR_DEFAULT, ILD_TRANSPARENT, "ry"},
                      {CLR_NONE, ColorToRGB(clLime), ILD_NORMAL, "rg"}};
  for (const Row& r : rows) {
    ImageList_SetBkColor(h, r.listBk);
    TBitmap dst;
    Blank(dst, 2, 1, clYellow);
    ASSERT_TRUE(ImageList_DrawEx(h, 0, dst.Canvas()->Handle(), 0, 0, 0, 0, r.bk, CLR_NONE, r.style));
    EXPECT_EQ(Read(dst)[0], r.expected);
  }
  TBitmap dst;
  Blank(dst, 2, 1, clYellow);
  // Index 3 is past the only image, so the draw fails.
  EXPECT_FALSE(ImageList_Draw(h, 3, dst.Canvas()->Handle(), 0, 0, ILD_NORMAL));
  IMAGEINFO info;
  ASSERT_TRUE(ImageList_GetImageInfo(h, 0, &info));
  EXPECT_EQ(info.rcImage, Rect(0, 0, 2, 1));
  EXPECT_NE(info.hbmMask, nullptr);
  EXPECT_TRUE(ImageList_Destroy(h));
  // A second destroy fails, and the destroyed handle then reports a count of 0.
  EXPECT_FALSE(ImageList_Destroy(h));
  EXPECT_EQ(ImageList_GetImageCount(h), 0);
}

TEST_F(ListFixture, ThemeIconsDrawThroughTheList) {
  SetThemeScheme(TThemeScheme::NormalColor);
  HTHEME t = OpenThemeData(0, u"button");
  ASSERT_NE(t, 0u);
  TBitmap dst;
  Blank(dst, 6, 5, clYellow);
  RECT r{1, 0, 5, 4};
  // Part 1, state 1 and image 0 of the fixture list are drawn into r, so row 1 shows the diamond's
  // second row starting at r's left edge, column 1.
  EXPECT_EQ(DrawThemeIcon(t, dst.Canvas()->Handle(), 1, 1, &r, list.Handle(), 0), S_OK);
  EXPECT_EQ(Read(dst)[1], "yrgrry");
  CloseThemeData(t);
  // nullopt restores the default scheme so later tests are not themed.
  SetThemeScheme(std::nullopt);
}

// ---- The shell's system image lists ----

TEST(ShellIcons, KindsTypeNamesAndLists) {
  struct Row {
    const char16_t* path;
    DWORD attrs;
    const char16_t* type;
  };
  const Row rows[] = {{u"notes.txt", FILE_ATTRIBUTE_NORMAL, u"Text Document"},
                      {u"C:\\Data\\Photo.JPG", FILE_ATTRIBUTE_NORMAL, u"JPEG Image"},
                      {u"book.xls", FILE_ATTRIBUTE_NORMAL, u"Microsoft Excel Worksheet"},
                      {u"archive.abc", FILE_ATTRIBUTE_NORMAL, u"ABC File"},
                      {u"README", FILE_ATTRIBUTE_NORMAL, u"File"},
                      {u"C:\\Data", FILE_ATTRIBUTE_DIRECTORY, u"File folder"}};
  int folderIndex = -1, fileIndex = -1;
  for (const Row& r : rows) {
    SHFILEINFOW info;
    // SHGFI_USEFILEATTRIBUTES makes the shell judge each path by its name and the given attributes
    // alone, so none of them has to exist; the type name follows the extension case-insensitively,
    // an unknown one gives its upper-cased letters plus File, and none gives File.
    DWORD_PTR res = SHGetFileInfoW(r.path, r.attrs, &info, sizeof info,
                                   SHGFI_USEFILEATTRIBUTES | SHGFI_TYPENAME | SHGFI_DISPLAYNAME | SHGFI_SYSICONINDEX |
                                       SHGFI_SMALLICON);
    ASSERT_NE(res, 0u);
    EXPECT_EQ(String(info.szTypeName), r.type);
    // With SHGFI_SYSICONINDEX the return value is the system image list, which SHGFI_SMALLICON
    // makes the 16-pixel one; iIcon has to index into it.
    auto list = static_cast<HIMAGELIST>(res);
    int cx = 0, cy = 0;
    ImageList_GetIconSize(list, &cx, &cy);
    EXPECT_EQ(cx, 16);
    EXPECT_LT(info.iIcon, ImageList_GetImageCount(list));
    if (r.attrs == FILE_ATTRIBUTE_DIRECTORY) folderIndex = info.iIcon;
    if (String(r.path) == u"README") fileIndex = info.iIcon;
  }
  // The folder and the extensionless file must get different icons.
  EXPECT_NE(folderIndex, fileIndex);

  SHFILEINFOW info;
  // Without SHGFI_SMALLICON the 32-pixel list is returned, and SHGFI_ICON also hands out an icon
  // that the caller has to destroy.
  HIMAGELIST large = static_cast<HIMAGELIST>(SHGetFileInfoW(u"x.doc", 0, &info, sizeof info,
                                                                 SHGFI_USEFILEATTRIBUTES | SHGFI_SYSICONINDEX | SHGFI_ICON));
  int cx = 0, cy = 0;
  ImageList_GetIconSize(large, &cx, &cy);
  EXPECT_EQ(cx, 32);
  Integer w = 0, h = 0;
  ASSERT_TRUE(GetIconSize(info.hIcon, w, h));
  EXPECT_EQ(w, 32);
  EXPECT_TRUE(DestroyIcon(info.hIcon));
  EXPECT_FALSE(ImageList_Destroy(large)) << "the system lists stay";
  HIMAGELIST l2 = 0, s2 = 0;
  // Shell_GetImageLists returns the same large-list handle that SHGetFileInfoW gave.
  Shell_GetImageLists(&l2, &s2);
  EXPECT_EQ(l2, large);

  // Without file attributes the path must exist.
  EXPECT_EQ(SHGetFileInfoW(u"/no/such/file.txt", 0, &info, sizeof info, SHGFI_TYPENAME), 0u);
  testsupport::TempFolder folder("ferrowick-shell");
  const String path = Utf8ToString(folder.Path());
  // A real folder is read from disk: its type comes from being a directory, and its display name
  // is the text after the last '/'.
  ASSERT_NE(SHGetFileInfoW(path.c_str(), 0, &info, sizeof info, SHGFI_TYPENAME | SHGFI_DISPLAYNAME), 0u);
  EXPECT_EQ(String(info.szTypeName), u"File folder");
  EXPECT_EQ(String(info.szDisplayName), path.substr(path.rfind(u'/') + 1));
}

}  // namespace
