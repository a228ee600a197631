// The image picker: choosing by index and image index, the items from an
// image list and from a folder of picture files, the face, and the list in
// its window chosen with the mouse and the keys.
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "EditorsFixture.h"
#include "gridlib/editors/VynImagePickerDropDown.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/ImgList.h"
#include "platform/graphics/Jpeg.h"
#include "platform/graphics/PngImage.h"

namespace {

// A bitmap of one colour.
std::unique_ptr<TBitmap> Solid(Integer W, Integer H, TColor C) {
  // Makes a 24-bit bitmap filled with one brush colour. The caller owns it through the unique_ptr.
  auto b = std::make_unique<TBitmap>();
  b->SetPixelFormat(TPixelFormat::pf24bit);
  b->SetSize(W, H);
  b->Canvas()->Brush()->SetColor(C);
  b->Canvas()->FillRect(TRect{0, 0, W, H});
  return b;
}

// Keeps the image list made by list() in images. TearDown deletes it before the base fixture's
// teardown runs.
class ImagePickerTest : public EditorsFixture {
 protected:
  void TearDown() override {
    delete images;
    EditorsFixture::TearDown();
  }
  // N solid 16 x 16 images, image i of colour 0x10 * (i + 1) in blue.
  TCustomImageList* list(Integer N) {
    // Every image is 16 x 16. Image i is filled with (0x10 * (i + 1)) << 16, so image 0 is
    // 0x100000 and image 1 is 0x200000. The face check later relies on this value.
    images = new TCustomImageList(16, 16);
    for (Integer i = 0; i < N; ++i)
      images->Add(Solid(16, 16, static_cast<TColor>((0x10 * (i + 1)) << 16)).get(), nullptr);
    return images;
  }
  TVynImagePickerDropDown* picker(Integer Images = 10) {
    auto* p = onForm<TVynImagePickerDropDown>();
    // AddImagesFromImageList gives one item per image, so item i shows image i.
    p->SetImages(list(Images));
    p->AddImagesFromImageList();
    return p;
  }
  TPoint itemPoint(TVynImagePickerDropDown* p, Integer Index) {
    TRect r;
    p->ItemSelector()->SelectorPanel()->GetItemRect(Index, r);
    // Three pixels inside the item's top-left corner, so a click or hover lands on that item.
    return {r.Left + 3, r.Top + 3};
  }
  TCustomImageList* images = nullptr;
};

TEST_F(ImagePickerTest, ImageIndexChoosesTheFirstItemShowingThatImage) {
  TVynImagePickerDropDown* p = picker();
  ASSERT_EQ(p->Items()->Count(), 10);
  Integer selects = 0;
  auto sel = OnEvent(p->OnSelect, [&](TObject*) { ++selects; });
  struct Step {
    const char* What;
    std::function<void()> Do;
    Integer ItemIndex, ImageIndex, Selects;
  };
  // The rows run in order and build on each other's state. An absent image index clears the choice
  // to -1 and still fires OnSelect. An index equal to the count changes nothing. A negative index
  // is kept and fires once more.
  const Step steps[] = {
      {"an image index present", [&] { p->SetImageIndex(5); }, 5, 5, 1},
      {"the same again: no change, no event", [&] { p->SetImageIndex(5); }, 5, 5, 1},
      {"an image index absent", [&] { p->SetImageIndex(42); }, -1, -1, 2},
      {"an index at the count is ignored", [&] { p->SetItemIndex(10); }, -1, -1, 2},
      {"a negative index is stored as it is", [&] { p->SetItemIndex(-5); }, -5, -1, 3},
      {"the last one", [] {}, -5, -1, 3},
  };
  for (const Step& s : steps) {
    s.Do();
    EXPECT_EQ(p->ItemIndex(), s.ItemIndex) << s.What;
    EXPECT_EQ(p->GetImageIndex(), s.ImageIndex) << s.What;
    EXPECT_EQ(selects, s.Selects) << s.What;
  }
  // Reading the item at the count raises EListError.
  EXPECT_THROW(p->Items()->Items(10), EListError);
}

TEST_F(ImagePickerTest, ImagesFromTheListAreAddedAfterTheItemsThereAre) {
  auto* p = onForm<TVynImagePickerDropDown>();
  // With no image list set, nothing is added.
  p->AddImagesFromImageList();
  EXPECT_EQ(p->Items()->Count(), 0) << "no image list";
  p->SetImages(list(3));
  p->AddImagesFromImageList();
  // A second call appends another 3 items, so items 3 to 5 repeat images 0 to 2, which is where i
  // % 3 comes from.
  p->AddImagesFromImageList();
  ASSERT_EQ(p->Items()->Count(), 6);
  for (Integer i = 0; i < 6; ++i) {
    EXPECT_EQ(p->Items()->Items(i)->ImageIndex(), i % 3);
    EXPECT_EQ(p->Items()->Items(i)->Caption(), u"");
  }
}

TEST_F(ImagePickerTest, APictureWinsOverTheImageIndexInTheListAndOnTheFace) {
  TVynImagePickerDropDown* p = picker(2);
  // Item 1 shows image 1 (blue) unless it has a picture (green).
  p->Items()->Items(1)->Image()->SetGraphic(Solid(12, 12, 0x00C000).get());
  p->SetItemIndex(1);
  pump();
  const TRect r = p->GetEditRect();
  // The face is drawn on the window's DC: probe it through the window.
  HDC dc = GetWindowDC(p->Handle());
  const COLORREF face = GetPixel(dc, r.Left + r.Width() / 2, r.Top + r.Height() / 2);
  ReleaseDC(p->Handle(), dc);
  EXPECT_EQ(face, 0x00C000u);
  p->Items()->Items(1)->Image()->SetGraphic(nullptr);
  p->Invalidate();
  pump();
  dc = GetWindowDC(p->Handle());
  // Without its picture, item 1 falls back to image 1, and list()'s formula gives that image the
  // colour 0x200000.
  EXPECT_EQ(GetPixel(dc, r.Left + r.Width() / 2, r.Top + r.Height() / 2), 0x200000u) << "image 1 without picture";
  ReleaseDC(p->Handle(), dc);

  p->Items()->Items(0)->Image()->SetGraphic(Solid(16, 16, 0x00C000).get());
  p->ShowDropDown();
  pump();
  TCustomItemSelector* panel = p->ItemSelector()->SelectorPanel();
  TRect r0, r1;
  panel->GetItemRect(0, r0);
  panel->GetItemRect(1, r1);
  // Boxes stand at the item's left plus 4, centred vertically.
  EXPECT_EQ(pixel(panel, r0.Left + 4 + 8, r0.Top + r0.Height() / 2), 0x00C000u);
  EXPECT_NE(pixel(panel, r1.Left + 4 + 8, r1.Top + r1.Height() / 2), 0x00C000u);
}

TEST_F(ImagePickerTest, AFolderGivesAnItemPerEntryAndOnlyRegularPictureFilesLoad) {
  namespace fs = std::filesystem;
  // A folder named with the process id, so separate runs don't share files. remove_all first
  // clears anything left behind.
  const fs::path dir = fs::temp_directory_path() / ("ferrowick-images-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  auto path = [&](const char* name) { return Utf8ToString((dir / fs::u8path(name)).string()); };
  Solid(8, 8, clRed)->SaveToFile(path("a.bmp"));
  {
    TPicture png;
    png.SetGraphic(Solid(9, 9, clLime).get());
    TPngImage img;
    img.Assign(png.Graphic());
    img.SaveToFile(path("b.png"));
    img.SaveToFile(path("\xE5\x9C\x96\xE7\x89\x87.png"));  // 圖片.png
    TJPEGImage jpeg;
    jpeg.Assign(png.Graphic());
    jpeg.SaveToFile(path("c.jpg"));
  }
  std::ofstream(dir / "notes.txt") << "not a picture";
  // A file named .png whose contents are not a picture that can be loaded.
  std::ofstream(dir / "broken.png") << "\x89PNG\r\n\x1a\n damaged";
  // A FIFO named .png. Opening it would block, so it must be skipped without being read.
  ASSERT_EQ(mkfifo((dir / "pipe.png").c_str(), 0600), 0);
  // A folder whose name ends in .png must not load as a picture either.
  fs::create_directories(dir / "sub.png");

  auto* p = onForm<TVynImagePickerDropDown>();
  p->AddImagesFromFolder(path("*.*"), true);
  std::map<std::string, Integer> loaded;
  Integer empty = 0;
  for (Integer i = 0; i < p->Items()->Count(); ++i) {
    TImageItem* item = p->Items()->Items(i);
    TGraphic* g = item->Image()->Graphic();
    // An item counts as loaded only when its graphic exists and is not empty. Loaded items are
    // keyed by caption, with the picture's width as the value.
    if (g && !g->Empty()) {
      loaded[Text(item->Caption())] = g->Width();
    } else {
      ++empty;
      EXPECT_EQ(item->Caption(), u"") << "an item that did not load has no caption";
    }
  }
  const std::map<std::string, Integer> want = {
      {"a.bmp", 8}, {"b.png", 9}, {"c.jpg", 9}, {"\xE5\x9C\x96\xE7\x89\x87.png", 9}};
  EXPECT_EQ(loaded, want);
  // notes.txt, broken.png, pipe.png (never opened: it would block) and the
  // folder, plus the dot entries when the search gives them.
  EXPECT_GE(empty, 4);
  EXPECT_EQ(p->Items()->Count(), 4 + empty);

  // Without captions the same pictures load, none captioned.
  auto* q = onForm<TVynImagePickerDropDown>();
  // With "*.png" and no captions, only b.png and the other PNG picture load. broken.png, the FIFO
  // and the folder give empty items.
  q->AddImagesFromFolder(path("*.png"), false);
  Integer pictures = 0;
  for (Integer i = 0; i < q->Items()->Count(); ++i) {
    EXPECT_EQ(q->Items()->Items(i)->Caption(), u"");
    if (TGraphic* g = q->Items()->Items(i)->Image()->Graphic(); g && !g->Empty()) ++pictures;
  }
  EXPECT_EQ(pictures, 2);
  fs::remove_all(dir);
}

TEST_F(ImagePickerTest, AClickChoosesAndClosesWithOneSelectAndTheChosenItemClosesWithNone) {
  TVynImagePickerDropDown* p = picker(6);
  Integer selects = 0;
  auto sel = OnEvent(p->OnSelect, [&](TObject*) { ++selects; });
  p->ShowDropDown();
  TCustomItemSelector* panel = p->ItemSelector()->SelectorPanel();
  // Clicking a new item chooses it, closes the window and fires OnSelect once.
  clickAt(panel, itemPoint(p, 3));
  EXPECT_FALSE(p->DroppedDown());
  EXPECT_EQ(p->ItemIndex(), 3);
  EXPECT_EQ(selects, 1);

  p->ShowDropDown();
  // Clicking the item that is already chosen closes the window without firing OnSelect.
  clickAt(panel, itemPoint(p, 3));
  EXPECT_FALSE(p->DroppedDown()) << "the item already chosen closes";
  EXPECT_EQ(selects, 1) << "without OnSelect";

  // Enter on the hot item chooses it and fires once.
  p->ShowDropDown();
  // Hovering makes item 4 the hot item, and Enter then chooses the hot item.
  mouseMove(panel, itemPoint(p, 4));
  ASSERT_EQ(p->ItemSelector()->ItemHot(), 4);
  key(VK_RETURN);
  EXPECT_FALSE(p->DroppedDown());
  EXPECT_EQ(p->ItemIndex(), 4);
  EXPECT_EQ(selects, 2);
}

TEST_F(ImagePickerTest, EscapeAfterKeyMovesPutsBackTheItemOfTheOpening) {
  TVynImagePickerDropDown* p = picker(6);
  p->SetItemIndex(1);
  std::vector<Integer> selects;
  auto sel = OnEvent(p->OnSelect, [&](TObject*) { selects.push_back(p->ItemIndex()); });
  p->ShowDropDown();
  // Each key move changes the choice at once and fires OnSelect, which records 2 and then 3.
  key(VK_DOWN);
  key(VK_DOWN);
  EXPECT_TRUE(p->DroppedDown()) << "keys keep the window open";
  EXPECT_EQ(p->ItemIndex(), 3);
  // Escape restores the item from when the window opened, which is 1, and fires OnSelect again.
  // That makes the log {2, 3, 1}.
  key(VK_ESCAPE);
  EXPECT_FALSE(p->DroppedDown());
  EXPECT_EQ(p->ItemIndex(), 1);
  EXPECT_EQ(selects, (std::vector<Integer>{2, 3, 1}));
  // Closed, the wheel moves the list's selection, which stayed where the
  // keys left it, and the choice follows without opening.
  wheel(p, -1);
  EXPECT_EQ(p->ItemIndex(), 4);
  EXPECT_FALSE(p->DroppedDown());
}

TEST_F(ImagePickerTest, AnOnSelectThatRaisesLeavesTheListAndThePickerOnOneItem) {
  TVynImagePickerDropDown* p = picker(6);
  p->SetItemIndex(1);
  bool refusing = true;
  auto sel = OnEvent(p->OnSelect, [&](TObject*) {
    // While refusing is true, every choice raises. The error is expected to show up as a dialog
    // entry.
    if (refusing) throw Exception(u"choice refused");
  });
  struct Case {
    const char* What;
    std::function<void()> Do;
  };
  const Case cases[] = {
      {"a key move in the open list", [&] { key(VK_DOWN); }},
      {"a click on another item", [&] { clickAt(p->ItemSelector()->SelectorPanel(), itemPoint(p, 4)); }},
      {"Enter on the hot item",
       [&] {
         mouseMove(p->ItemSelector()->SelectorPanel(), itemPoint(p, 5));
         key(VK_RETURN);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    p->ShowDropDown();
    // The size of the dialog log before the action, so the check afterwards finds the new entry.
    const size_t base = dialogLog().size();
    c.Do();
    pump();
    ASSERT_GT(dialogLog().size(), base);
    EXPECT_THAT(Text(dialogLog().back().Text), ::testing::HasSubstr("choice refused"));
    EXPECT_FALSE(p->DroppedDown());
    // After a refused choice, the list and the picker still agree on one item.
    EXPECT_EQ(p->ItemSelector()->ItemIndex(), p->ItemIndex());
  }
  // Without the raising, the closed picker steps on from where both stand.
  refusing = false;
  const Integer at = p->ItemIndex();
  // With no refusal, one wheel step moves both the picker and the list on by one from the item
  // they share.
  wheel(p, -1);
  EXPECT_EQ(p->ItemIndex(), at + 1);
  EXPECT_EQ(p->ItemSelector()->ItemIndex(), at + 1);
}

}  // namespace
