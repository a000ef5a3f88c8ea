"""Small document files the journeys store as values: a sound, a PDF page, a Word and an Excel document,
made from their formats' own rules (no sample files)."""

import io
import os
import subprocess
import sys
import tempfile
import wave
import zipfile

MAKE_DOC = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support", "make_doc.py")


def wav_bytes(seconds=0.2, rate=8000):
    out = io.BytesIO()
    with wave.open(out, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(1)
        w.setframerate(rate)
        w.writeframes(bytes(128 + (40 if (i // 10) % 2 else -40) for i in range(int(seconds * rate))))
    return out.getvalue()


def pdf_bytes(text):
    """One A6 page with one line of text in Helvetica."""
    stream = b"BT /F1 14 Tf 30 300 Td (" + text.encode("latin-1") + b") Tj ET"
    objects = [b"<< /Type /Catalog /Pages 2 0 R >>",
               b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
               b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 298 420] /Contents 4 0 R "
               b"/Resources << /Font << /F1 5 0 R >> >> >>",
               b"<< /Length %d >>\nstream\n" % len(stream) + stream + b"\nendstream",
               b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"]
    out = b"%PDF-1.4\n"
    offsets = []
    for n, body in enumerate(objects, 1):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % n + body + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    out += b"".join(b"%010d 00000 n \n" % o for o in offsets)
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)
    return out


def _zip(parts):
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        for name, text in parts.items():
            z.writestr(name, text)
    return out.getvalue()


CONTENT_TYPES = ('<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/'
                 'content-types"><Default Extension="xml" ContentType="application/xml"/><Default Extension="rels" '
                 'ContentType="application/vnd.openxmlformats-package.relationships+xml"/>%s</Types>')
RELS = '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">%s</Relationships>'
REL = '<Relationship Id="%s" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/%s" Target="%s"/>'


def doc_bytes(text):
    """A Word 97 document of one paragraph, made by the tests' own maker."""
    with tempfile.TemporaryDirectory() as folder:
        name = os.path.join(folder, "text.doc")
        subprocess.run([sys.executable, MAKE_DOC, name, text], check=True)
        with open(name, "rb") as f:
            return f.read()


def xlsx_bytes(rows):
    """A workbook of one sheet; every cell a text of its own."""
    def cell(r, c, text):
        return '<c r="%s%d" t="inlineStr"><is><t>%s</t></is></c>' % (chr(65 + c), r, text)
    data = "".join('<row r="%d">%s</row>' % (r, "".join(cell(r, c, t) for c, t in enumerate(row)))
                   for r, row in enumerate(rows, 1))
    main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
    return _zip({
        "[Content_Types].xml": CONTENT_TYPES % (
            '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.'
            'spreadsheetml.sheet.main+xml"/><Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/'
            'vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'),
        "_rels/.rels": RELS % (REL % ("rId1", "officeDocument", "xl/workbook.xml")),
        "xl/workbook.xml": '<?xml version="1.0" encoding="UTF-8"?><workbook xmlns="%s" xmlns:r="http://schemas.'
                           'openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="List1" '
                           'sheetId="1" r:id="rId1"/></sheets></workbook>' % main,
        "xl/_rels/workbook.xml.rels": RELS % (REL % ("rId1", "worksheet", "worksheets/sheet1.xml")),
        "xl/worksheets/sheet1.xml": '<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="%s"><sheetData>%s'
                                    '</sheetData></worksheet>' % (main, data),
    })
