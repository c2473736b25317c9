// The storage of a presentation in its handheld database (layout in
// slides/presentation_format.h; encoding in presentation_writer.h, decoding in
// presentation_reader.h): free functions over PresentationModel, declared in
// slides/presentation_storage.h.
#include <optional>
#include <set>
#include <string>

#include "core/handheld_database.h"
#include "platform/automation/convert.h"
#include "platform/error/error.h"
#include "platform/error/runtime_errors.h"
#include "platform/time/dates.h"
#include "slides/image_files.h"
#include "slides/member_key.h"
#include "slides/presentation_reader.h"
#include "slides/presentation_storage.h"

namespace brevora::slides {
namespace {

namespace pres_format = presentation_format;

// A stored number in a 16-bit property; 6 "Overflow" above 32767.
int16_t ToInteger(int32_t value) { return DoubleToInteger(value); }

// Both the database type and the creator must match. Either mismatch raises the wrap error whose
// source is "Presentation.OpenFromDisk", including when it is reached from
// WritePresentationHeader.
void RequirePresentation(const core::HandheldDatabase& db) {
  if (db.Type() != pres_format::kType || db.Creator() != pres_format::kCreator) {
    RaiseError(kWrapError, "Presentation.OpenFromDisk", "PDB Is not a Slidora presentation");
  }
}

// The slide numbered `n`; 5 when there is none.
Ref<Slide> ExistingSlide(Slides& slides, int32_t n) {
  Ref<Slide> slide = slides.FindByIndex(n);
  if (!slide) RaiseRuntimeError(kInvalidProcedureCall);
  return slide;
}

// One read of the records of a database into a model: where the pictures go,
// whether slides are added, and the pictures whose header record was seen.
class RecordReader {
 public:
  // With addSlides false, no info, outline or note record is read, and picture headers add no
  // slide. Only the picture files are written again, for slides the model already holds; thumbnail
  // and large-screen records still need those slides to exist.
  RecordReader(PresentationModel& model, std::string_view imageFolder, bool addSlides)
      : model_(model), imageFolder_(imageFolder), addSlides_(addSlides) {}

  // Records are handled in stored order, and that order matters. A thumbnail or large-screen
  // header raises unless its slide already exists, and a picture part is written only after its
  // own header record was seen. Records without a type, and types not listed here, are skipped.
  void Read(const core::HandheldDatabase& db) {
    for (const core::RecordRef& r : db.Records()) {
      const Bytes data = r->Data();
      const std::optional<uint16_t> type = RecordTypeOf(data);
      if (!type) continue;  // no type: nothing of ours
      switch (*type) {
        case pres_format::kInfoRecord:
          if (addSlides_) ReadInfo(data);
          break;
        case pres_format::kSlidePictureRecord:
          ReadSlide(data);
          break;
        case pres_format::kOutlineRecord:
          if (addSlides_) ReadOutline(data);
          break;
        case pres_format::kNoteRecord:
          if (addSlides_) ReadNotes(data);
          break;
        case pres_format::kThumbnailRecord:
          ReadThumbnail(data);
          break;
        case pres_format::kVantaPictureRecord:
          ReadVanta(data);
          break;
        default:
          break;
      }
    }
  }

 private:
  // The folder is joined without a separator, so it must end in one. With the folder "reviewimg/"
  // and slide 1, the slide picture becomes "reviewimg/slide1.PNG".
  std::string PicturePath(const char* name, int32_t slide) const {
    return imageFolder_ + name + std::to_string(slide) + pres_format::kPictureExtension;
  }

  void ReadInfo(Bytes record) {
    InfoRecord info = ReadInfoRecord(record);
    // A slideCount above 32767 raises Overflow here.
    model_.numSlides = ToInteger(info.slideCount);
    model_.fileName = std::move(info.name);
  }

  // Part 0 is the header: it adds the slide (when adding slides), then empties the file. A second
  // header for the same slide number makes Add raise on the duplicate key before the file is
  // touched, so the earlier picture stays. Later parts are appended in record order, and only if
  // their header was seen in this read.
  void ReadSlide(Bytes record) {
    const PictureRecord picture = ReadPictureRecord(record);
    const int16_t n = ToInteger(picture.slide);
    const std::string file = PicturePath(pres_format::kSlidePictureName, n);
    if (picture.part == 0) {
      if (addSlides_) {
        Ref<Slide> slide = model_.slides->Add(n, static_cast<int16_t>(picture.compression), file);
        slide->SetID(picture.id);
      }
      // Emptying the file first means that unpacking twice into the same folder does not append to
      // the old content.
      CreateEmptyFile(file);
      started_.insert(file);
    } else if (started_.count(file) != 0) {
      AppendToFile(file, picture.bytes);
    }
  }

  void ReadOutline(Bytes record) {
    const OutlineRecord outline = ReadOutlineRecord(record);
    const int16_t n = ToInteger(outline.slide);
    Ref<Slide> slide = model_.slides->FindByIndex(n);
    // An outline may come before any picture. The slide is then created with compression 0 and no
    // picture path, and a later picture header for that slide fails as a duplicate.
    if (!slide) slide = model_.slides->Add(n, 0, "");
    const OutlineFields& line = outline.line;
    slide->Outlines()->Add(static_cast<int16_t>(line.seqNum), static_cast<int16_t>(line.section),
                           static_cast<int16_t>(line.hierLevel), static_cast<int16_t>(line.bullet),
                           line.text);
  }

  void ReadNotes(Bytes record) {
    NoteRecord note = ReadNotesRecord(record);
    Ref<Slide> slide = model_.slides->FindByIndex(ToInteger(note.slide));
    // A note for a slide that does not exist is dropped without an error.
    if (!slide) return;
    slide->SetNoteModified(note.modified);
    slide->SetNoteText(std::move(note.text));
  }

  // A thumbnail is one whole record. It takes the slide's current compression rather than a stored
  // one, so it must come after the record that created the slide.
  void ReadThumbnail(Bytes record) {
    const ThumbnailRecord thumbnail = ReadThumbnailRecord(record);
    const int16_t n = ToInteger(thumbnail.slide);
    Ref<Slide> slide = ExistingSlide(*model_.slides, n);
    const std::string file = PicturePath(pres_format::kThumbnailName, n);
    WriteNewFile(file, thumbnail.png);
    slide->AddThumbnail(file, slide->Compression());
  }

  // Unlike a slide picture, this header needs the slide to exist already, even when slides are
  // being added; it never creates one.
  void ReadVanta(Bytes record) {
    const PictureRecord picture = ReadPictureRecord(record);
    const int16_t n = ToInteger(picture.slide);
    const std::string file = PicturePath(pres_format::kVantaPictureName, n);
    if (picture.part == 0) {
      Ref<Slide> slide = ExistingSlide(*model_.slides, n);
      slide->AddVantaSlide(file, static_cast<int16_t>(picture.compression), picture.id);
      CreateEmptyFile(file);
      started_.insert(file);
    } else if (started_.count(file) != 0) {
      AppendToFile(file, picture.bytes);
    }
  }

  PresentationModel& model_;
  const std::string imageFolder_;
  const bool addSlides_;
  // Holds the paths whose header record was seen. Slide and large-screen pictures use different
  // names, so their parts are kept apart even for the same slide number.
  std::set<std::string> started_;
};

}  // namespace

// Record groups go in a fixed order, each over all slides before the next: info, slide pictures,
// outlines, notes, annotations, thumbnails, large-screen pictures. Reading depends on this order,
// because thumbnails and large-screen headers need their slide to exist first.
void WritePresentationDatabase(const PresentationModel& model, std::string_view file,
                               core::HandheldDatabase& db) {
  db.SetName(DatabaseNameOf(file));
  db.Attributes().SetValue(pres_format::kDatabaseAttributes);
  db.Version().SetValue(model.version);
  // The creation date is renewed on every full write; the header rewrites below keep the date that
  // was read.
  db.SetCreationDate(dates::NowVbDate());
  db.SetType(pres_format::kType);
  db.SetCreator(pres_format::kCreator);
  db.SetAppInfoBlock(BuildAppInfo(HeaderFromModel(model)));

  PresentationWriter writer(db);
  const Slides& slides = *model.slides;
  writer.AddInfo(slides.Count(), model.fileName);
  for (const Ref<Slide>& s : slides) s->WriteSlideImage(writer);
  for (const Ref<Slide>& s : slides) s->WriteOutlines(writer);
  for (const Ref<Slide>& s : slides) s->WriteNotes(writer);
  for (const Ref<Slide>& s : slides) s->WriteAnnotations(writer);
  for (const Ref<Slide>& s : slides) s->WriteThumbnail(writer);
  for (const Ref<Slide>& s : slides) s->WriteVantaSlide(writer);
  // An error from any slide's writer escapes before this call, so a failed save writes nothing.
  db.WriteFile(file);
}

// The database must already hold the file's records. Only the application info block is replaced;
// the name, date and records go back as they were read.
void RewritePresentationHeader(const PresentationModel& model, core::HandheldDatabase& db,
                               std::string_view file) {
  db.SetAppInfoBlock(BuildAppInfo(HeaderFromModel(model)));
  db.WriteFile(file);
}

PresentationHeader ReadPresentationHeader(std::string_view file, bool withRecords,
                                          core::HandheldDatabase& db, PresentationModel& model) {
  // With withRecords false only the header is read, so ReadPresentationRecords must not be called
  // on this database afterwards.
  db.ReadFile(file, withRecords);
  RequirePresentation(db);
  // The database name is only a fallback; an info record read later replaces it.
  model.fileName = db.Name();
  const std::string& block = db.AppInfoBlock();
  PresentationHeader header =
      ReadHeader(Bytes(reinterpret_cast<const uint8_t*>(block.data()), block.size()));
  model.isModified = header.isModified;
  model.reserved = header.reserved;
  return header;
}

void ReadPresentationRecords(const core::HandheldDatabase& db, std::string_view imageFolder,
                             PresentationModel& model) {
  // db must have been read with its records.
  RecordReader(model, imageFolder, /*addSlides=*/true).Read(db);
}

void UnpackPresentationPictures(std::string_view file, std::string_view imageFolder,
                                PresentationModel& model) {
  core::HandheldDatabase db;
  // The file type is not checked here. The model's slides must already exist for thumbnails and
  // large-screen pictures.
  db.ReadFile(file, true);
  RecordReader(model, imageFolder, /*addSlides=*/false).Read(db);
}

void WritePresentationHeader(const PresentationModel& model, std::string_view file) {
  core::HandheldDatabase db;
  // Records are read too, so the rewrite carries them over; the type check comes before any write.
  db.ReadFile(file, true);
  RequirePresentation(db);
  db.SetAppInfoBlock(BuildAppInfo(HeaderFromModel(model)));
  db.WriteFile(file);
}

// Only the creator is compared, not the type. Any exception, such as one for a missing file, gives
// false.
bool IsPresentationFile(std::string_view file) {
  try {
    core::HandheldDatabase db;
    db.ReadFile(file, false);
    return db.Creator() == pres_format::kCreator;
  } catch (...) {
    return false;
  }
}

}  // namespace brevora::slides
