// The installation data in data/: made by velmira-art (made again here and
// compared), and consistent with what the windows read from it.
#include <gtest/gtest.h>

#include <QImage>
#include <QPolygon>
#include <QRect>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "storage/ini_dbase.h"
#include "tests/support/test_support.h"
#include "ui/help/help_topics.h"
#include "ui/skin/skin_geometry.h"

namespace {

std::string DataDir() { return testsupport::SourceDir() + "/data/"; }

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::vector<TSkinRecord> ShippedSkins(const testsupport::TempDir& dir) {
  dir.Write("Skins.DB", ReadFile(DataDir() + "Skins.DB"));
  TApdIniDBase db;
  db.SetFieldList(TSkinRecord::FieldList());
  db.SetSortedIndex(true);
  db.SetFileName(dir.File("Skins.DB"));
  std::vector<TSkinRecord> skins;
  const std::vector<std::string> keys = db.GetRecordList();
  for (const std::string& key : keys) {
    TDBRecord raw;
    db.GetRecord(key, raw);
    skins.emplace_back().FromRecord(raw);
  }
  return skins;
}

// Mean difference per colour channel, over pixels of equal-sized images.
double MeanDifference(const QImage& a, const QImage& b) {
  const QImage x = a.convertToFormat(QImage::Format_ARGB32), y = b.convertToFormat(QImage::Format_ARGB32);
  double sum = 0;
  for (int row = 0; row < x.height(); ++row)
    for (int col = 0; col < x.width(); ++col) {
      const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
      sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) +
             std::abs(qAlpha(p) - qAlpha(q));
    }
  return sum / (4.0 * x.width() * x.height());
}

TEST(ShippedData, TheArtProgramMakesTheShippedFilesAgain) {
  testsupport::TempDir out(false);
  std::string log;
  ASSERT_EQ(testsupport::RunProgram({testsupport::BuildDir() + "/tools/velmira-art", out.Path()}, "", &log), 0);
  for (const char* exact : {"Skins.DB", "SamplePicture.gif", "SampleLogo.gif"})
    EXPECT_EQ(out.Read(exact), ReadFile(DataDir() + exact)) << exact << " differs: run velmira-art data/";
  // Pictures may differ in the last bit of anti-aliasing between builds of Qt.
  for (const char* picture : {"skin_graphite.png", "skin_pebble.png", "desktop/velmira.png"}) {
    const QImage made(QString::fromStdString(out.File(picture)));
    const QImage shipped(QString::fromStdString(DataDir() + picture));
    ASSERT_FALSE(shipped.isNull()) << picture;
    ASSERT_EQ(made.size(), shipped.size()) << picture;
    EXPECT_LT(MeanDifference(made, shipped), 0.5) << picture << " differs: run velmira-art data/";
  }
}

TEST(ShippedData, EverySkinParsesAndItsKeysAndDisplayLieOnThePhone) {
  testsupport::TempDir dir(false);
  const std::vector<TSkinRecord> skins = ShippedSkins(dir);
  int pictures = 0;
  for (const TSkinRecord& record : skins) {
    skin::SkinGeometry g;
    std::string error;
    ASSERT_TRUE(skin::ParseSkin(record, skin::kOutlineBaseHeight, g, error)) << record.Name << ": " << error;
    EXPECT_LE(record.Name.size(), static_cast<size_t>(TSystemConfig::kSkinSize)) << "the configuration stores the name";
    const QRect panel(g.panel.x, g.panel.y, skin::kPanelWidth, skin::kPanelHeight);
    if (!g.hasPicture) {
      EXPECT_TRUE(QRect(0, 0, g.width, g.height).contains(panel)) << record.Name;
      continue;
    }
    ++pictures;
    const QImage picture(QString::fromStdString(DataDir() + g.pictureFile));
    ASSERT_EQ(picture.size(), QSize(skin::kPhoneWidth, skin::kPhoneHeight)) << g.pictureFile;
    QPolygon outline;
    for (const skin::Point& p : g.outline) outline << QPoint(p.x, p.y);
    std::vector<QRect> areas{panel};
    for (int key = 0; key < skin::kKeyCount; ++key) {
      ASSERT_TRUE(g.keys[key].has_value()) << record.Name << " " << skin::kKeyNames[key];
      areas.emplace_back(g.keys[key]->x, g.keys[key]->y, skin::kKeyWidth, skin::kKeyHeight);
    }
    for (const QRect& area : areas) {
      for (const QPoint corner : {area.topLeft(), area.topRight(), area.bottomLeft(), area.bottomRight()})
        EXPECT_TRUE(outline.containsPoint(corner, Qt::WindingFill)) << record.Name << " " << area.x() << "," << area.y();
      EXPECT_EQ(qAlpha(picture.pixel(area.center())), 255) << record.Name << " " << area.x() << "," << area.y();
    }
    for (size_t a = 1; a < areas.size(); ++a)
      for (size_t b = a + 1; b < areas.size(); ++b)
        EXPECT_FALSE(areas[a].intersects(areas[b])) << record.Name << ": keys " << a << " and " << b << " overlap";
  }
  EXPECT_GE(pictures, 2);
}

TEST(ShippedData, OperatorListHoldsRealNetworkCodes) {
  std::istringstream lines(ReadFile(DataDir() + "operators.db"));
  const std::regex entry("[^:]+:[2-7][0-9]{4}");
  std::set<std::string> codes;
  std::set<char> regions;  // the first digit of the country code: 2 Europe, 3 North America, 4 Asia, 6 Africa, 7 South America
  std::string line;
  int count = 0;
  while (std::getline(lines, line)) {
    ++count;
    EXPECT_TRUE(std::regex_match(line, entry)) << line;
    const std::string code = line.substr(line.find(':') + 1);
    EXPECT_TRUE(codes.insert(code).second) << "twice: " << code;
    regions.insert(code[0]);
  }
  EXPECT_GE(count, 60);
  for (char region : {'2', '4', '6', '7'}) EXPECT_TRUE(regions.count(region)) << region;
}

TEST(ShippedData, ManualHoldsAnAnchorForEveryHelpTopic) {
  const std::string manual = ReadFile(DataDir() + help::kManualPath);
  for (const std::string& topic : help::AllTopics())
    EXPECT_NE(manual.find("id=\"" + topic + "\""), std::string::npos) << topic;
  EXPECT_EQ(help::ManualUrl("/opt/my velmira/", help::kSendTopic),
            "file:///opt/my%20velmira/html/manual.html#idh_how_do_i_send_a_message");
}

TEST(ShippedData, SampleImagesHaveThePictureAndLogoSizes) {
  EXPECT_EQ(QImage(QString::fromStdString(DataDir() + "SamplePicture.gif")).size(), QSize(72, 28));
  EXPECT_EQ(QImage(QString::fromStdString(DataDir() + "SampleLogo.gif")).size(), QSize(72, 14));
}

}  // namespace
