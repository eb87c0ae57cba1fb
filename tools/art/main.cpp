// velmira-art: paints the installation's pictures and writes the skin
// records into a folder: the phone pictures, Skins.DB, the sample picture and
// logo, and the program's icon (desktop/). The files in data/ were made by
// it; a test makes them again and compares.
//
//   velmira-art OUTPUT_FOLDER
#include <sys/stat.h>

#include <QGuiApplication>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "storage/ini_dbase.h"
#include "tools/art/phone_designs.h"
#include "tools/art/sample_art.h"

namespace {

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  return static_cast<bool>(out);
}

bool WriteSkins(const std::string& folder, const std::vector<TSkinRecord>& records) {
  const std::string path = folder + "/Skins.DB";
  std::remove(path.c_str());
  TApdIniDBase db;
  db.SetFieldList(TSkinRecord::FieldList());
  db.SetSortedIndex(true);
  db.SetFileName(path);
  for (const TSkinRecord& record : records) {
    if (record.Cut.size() > TSkinRecord::kCutSize || record.Digits.size() > TSkinRecord::kDigitsSize ||
        record.Control.size() > TSkinRecord::kControlSize) {
      std::fprintf(stderr, "skin %s: a field exceeds its capacity\n", record.Name.c_str());
      return false;
    }
    TDBRecord raw;
    record.ToRecord(raw);
    db.AddRecord(raw);
  }
  // Shipped data: readable by everyone, without the writer's lock file.
  std::remove((path + ".lock").c_str());
  chmod(path.c_str(), 0644);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: velmira-art OUTPUT_FOLDER\n");
    return 2;
  }
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  if (!art::RegisterFonts()) {
    std::fprintf(stderr, "the DejaVu fonts (fonts-dejavu-core) are missing\n");
    return 1;
  }
  const std::string folder = argv[1];
  std::vector<TSkinRecord> records;
  for (const art::PhoneDesign& design : art::PhoneDesigns()) {
    if (!art::PaintPhone(design).save(QString::fromStdString(folder + "/" + design.fileName), "PNG")) {
      std::fprintf(stderr, "cannot write %s\n", design.fileName.c_str());
      return 1;
    }
    records.push_back(art::SkinRecordOf(design));
  }
  records.push_back(art::PlainSkinRecord());
  try {
    if (!WriteSkins(folder, records)) return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "cannot write Skins.DB: %s\n", e.what());
    return 1;
  }
  if (!WriteFile(folder + "/SamplePicture.gif", art::SamplePictureGif()) ||
      !WriteFile(folder + "/SampleLogo.gif", art::SampleLogoGif()) ||
      (mkdir((folder + "/desktop").c_str(), 0755) != 0 && errno != EEXIST)) {
    std::fprintf(stderr, "cannot write the samples\n");
    return 1;
  }
  if (!art::ProgramIcon(256).save(QString::fromStdString(folder + "/desktop/velmira.png"), "PNG")) {
    std::fprintf(stderr, "cannot write the icon\n");
    return 1;
  }
  return 0;
}
