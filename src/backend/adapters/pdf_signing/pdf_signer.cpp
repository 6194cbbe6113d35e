/*
 * Adds a visible signature to a PDF with PoDoFo. sign_pdf allows only one document at a time and
 * turns any exception into a logged false. sign loads the input for an update, places a widget and
 * signature field on the requested page and draws the stamp as its appearance. It then writes an
 * incremental update through a PdfSignOutputDevice that reserves room for the signature, reads
 * back the bytes around that room, builds the detached CMS and writes it into the room. The room
 * is sized before anything is written, and the byte range is fixed before the bytes are read.
 */
#include "adapters/pdf_signing/pdf_signer.h"

#include <podofo/podofo.h>

#include <chrono>
#include <mutex>
#include <stdexcept>
#include <string>

#include "adapters/pdf_signing/cms_signature.h"
#include "common/clock.h"
#include "common/log.h"
#include "common/runtime.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using namespace PoDoFo;

// Builds the string from UTF-8, so letters outside Latin-1 in names and reasons are kept.
PdfString utf8_string(const std::string& text) { return PdfString(reinterpret_cast<const pdf_utf8*>(text.c_str())); }

// Keeps the first ten characters of the local ISO timestamp, its date part.
std::string today_iso() {
    const std::string now = now_local_iso();
    return now.substr(0, 10);
}

// Stretches the stamp image over the whole box by scaling it by box size over image size, then
// writes four text lines over it in an embedded font.
void draw_appearance(PdfMemDocument& doc, PdfXObject& canvas, const fs::path& stamp, double width, double height,
                     const PdfSignatureRequest& request) {
    PdfPainter painter;
    painter.SetPage(&canvas);
    PdfImage image(&doc);
    image.LoadFromPng(stamp.c_str());
    painter.DrawImage(0, 0, &image, width / image.GetWidth(), height / image.GetHeight());

    const std::string lines[] = {"Digitally signed document", "Signed by: " + request.signer_name,
                                 "Reason: " + request.reason, "Date: " + today_iso()};
    // Embedded, with an identity encoding: the standard fonts draw Latin-1 only and would lose
    // the Romanian letters of the signer's name.
    const fs::path font_file = fonts_dir() / "IBMPlexSans-Regular.ttf";
    if (!fs::exists(font_file)) throw std::runtime_error("the stamp's font is missing: " + font_file.string());
    PdfFont* font = doc.CreateFont("IBMPlexSans-Regular", false, false, false, new PdfIdentityEncoding(0, 0xffff, true),
                                   PdfFontCache::eFontCreationFlags_None, true, font_file.c_str());
    if (font == nullptr) throw std::runtime_error("the stamp's font cannot be loaded");
    // Four lines inside the stamp's inner frame (about 7% in from each side), 4 to 10 points.
    const double margin = std::max(6.0, std::min(width, height) * 0.12);
    double size = std::min(10.0, (height - 2 * margin) / 4 / 1.25);
    font->SetFontSize(static_cast<float>(size));
    double widest = 0;
    for (const auto& line : lines) widest = std::max(widest, font->GetFontMetrics()->StringWidth(utf8_string(line)));
    // Text width grows in proportion to font size, so scaling the size by available over widest
    // makes the widest line fit; the result never goes below 4 points.
    if (widest > width - 2 * margin) size = std::max(4.0, size * (width - 2 * margin) / widest);
    font->SetFontSize(static_cast<float>(size));
    painter.SetFont(font);
    painter.SetColor(0.05, 0.15, 0.35);
    const double leading = size * 1.25;
    // The four baselines span three leadings and are centred on the box's middle; the 0.8 × size
    // term lowers them toward the glyphs' body. Example: height 80 and size 10 give baselines at
    // 50.75, 38.25, 25.75 and 13.25.
    double y = height / 2 + leading * 1.5 - size * 0.8;
    for (const auto& line : lines) {
        painter.DrawText(margin, y, utf8_string(line));
        y -= leading;
    }
    // Ends the drawing so the content is in the XObject before it is set as the field's
    // appearance.
    painter.FinishPage();
}

}  // namespace

bool PDFSigner::sign_pdf(const fs::path& input_pdf_path, const fs::path& output_pdf_path,
                         const PdfSignatureRequest& request) {
    // PoDoFo's encodings and font tables are process-wide and made on first use, without locks:
    // one document at a time.
    static std::mutex podofo;
    // The lock covers the whole of sign, the token's signing step included, so concurrent callers
    // wait here.
    std::lock_guard lock(podofo);
    try {
        sign(input_pdf_path, output_pdf_path, request);
        return true;
    } catch (const PdfError& e) {
        std::string trace;
        for (const auto& info : e.GetCallstack())
            trace += "\n  at " + info.GetFilename() + ":" + std::to_string(info.GetLine()) + " " + info.GetInformation();
        log::error(std::string("Error signing PDF: ") + PdfError::ErrorMessage(e.GetError()) + trace);
    } catch (const std::exception& e) {
        log::error(std::string("Error signing PDF: ") + e.what());
    }
    return false;
}

void PDFSigner::sign(const fs::path& input, const fs::path& output, const PdfSignatureRequest& request) {
    if (!fs::exists(input)) throw std::runtime_error("Input PDF file not found: " + input.string());
    // Creates missing folders of the output path so opening the output file does not fail on them.
    if (output.has_parent_path()) fs::create_directories(output.parent_path());

    // The library's own diagnostics go to standard output; failures reach us as exceptions.
    PdfError::EnableDebug(false);
    PdfError::EnableLogging(false);

    PdfMemDocument doc;
    doc.Load(input.c_str(), true);
    // page_number is zero-based, so it must be below the page count.
    if (request.page_number < 0 || request.page_number >= doc.GetPageCount())
        throw std::runtime_error("Page " + std::to_string(request.page_number) + " does not exist (the document has " +
                                 std::to_string(doc.GetPageCount()) + " pages)");

    PdfOutputDevice file(output.c_str(), true);
    PdfSignOutputDevice device(&file);
    // The reserved room must be set before the beacon is written, because the placeholder's length
    // becomes part of the file's offsets.
    device.SetSignatureSize(pdf_signing::cms_size_estimate(signer_));

    PdfAcroForm* form = doc.GetAcroForm();
    // SigFlags 3 sets the SignaturesExist and AppendOnly bits of the AcroForm.
    form->GetObject()->GetDictionary().AddKey(PdfName("SigFlags"), PdfObject(static_cast<pdf_int64>(3)));
    // NeedAppearances is false so viewers show the drawn stamp rather than making their own
    // appearance.
    form->SetNeedAppearances(false);

    const SignatureBox& box = request.box;
    // The box comes as two corners, and PdfRect takes its left, bottom, width and height. Example:
    // corners (400, 50) and (560, 110) give a 160 by 60 rectangle.
    const double width = box.x2 - box.x1;
    const double height = box.y2 - box.y1;
    PdfPage* page = doc.GetPage(request.page_number);
    PdfAnnotation* widget = page->CreateAnnotation(ePdfAnnotation_Widget, PdfRect(box.x1, box.y1, width, height));
    // The Print flag makes the stamp appear when the page is printed.
    widget->SetFlags(ePdfAnnotationFlags_Print);

    PdfSignatureField field(widget, form, &doc);
    field.SetFieldName(utf8_string(request.field_name));
    field.SetSignatureReason(utf8_string(request.reason));
    field.SetSignatureDate(PdfDate());
    field.GetSignatureObject()->GetDictionary().AddKey(PdfName("Name"), utf8_string(request.signer_name));

    PdfXObject appearance(PdfRect(0, 0, width, height), &doc);
    draw_appearance(doc, appearance, stamp_image_, width, height, request);
    field.SetAppearanceStream(&appearance);
    // The beacon is a placeholder that the device finds in the written output and later replaces
    // with the signature.
    field.SetSignature(*device.GetSignatureBeacon());

    // Appends the changes after the input's unchanged bytes as an incremental update.
    doc.WriteUpdate(&device, true);
    if (!device.HasSignaturePosition()) throw std::runtime_error("the signature's place was not written");
    // Fills in /ByteRange around the placeholder; ReadForSignature then returns only the bytes
    // outside it, which are what the CMS must cover.
    device.AdjustByteRange();
    device.Seek(0);
    std::string signed_bytes;
    char buffer[65536];
    // Reads until the device returns zero bytes, gathering every signed byte in order.
    for (size_t n; (n = device.ReadForSignature(buffer, sizeof buffer)) > 0;) signed_bytes.append(buffer, n);

    const std::string cms = pdf_signing::detached_cms(signer_, signed_bytes);
    // The offsets in the file are already written, so a signature that is too large cannot be
    // given more room.
    if (cms.size() > device.GetSignatureSize())
        throw std::runtime_error("the signature is larger than the room kept for it");
    device.SetSignature(PdfData(cms.data(), cms.size()));
    device.Flush();
}

}  // namespace quorvel
