#!/usr/bin/env python3
"""A loopback stand-in for the public data box services (SOAP 1.1 over HTTP
or HTTPS) for the tests of libVX.so. It records every request in the log
folder as <n>.path, <n>.headers ("Name: value" lines), <n>.body and
<n>.peer (the client's port: one per connection) and answers by the operation element
of the body. It also serves as an HTTP proxy: a request for an absolute URL
is answered the same way and recorded with its Proxy-Authorization header.

Prints "PORT <n>" once it listens on 127.0.0.1.

  --mode ok       canned answers (default)
  --mode 401      every request is refused with 401 Unauthorized
  --mode fault    every request gets a SOAP fault "Fake fault"
  --mode silent   requests are read and never answered
  --mode malformed  every answer breaks off inside its envelope
  --mode broken   answers that fail partway through a nested list: the third
                  received record carries a Boolean that is none, and a
                  downloaded message's files are followed by a time stamp
                  longer than its field
  --mode large    answers of --size bytes or entries: a downloaded message's
                  first file holds --size bytes 0, 1, ..., 255, 0, ... as
                  dmEncodedContent and its second --size bytes 255, 254, ...
                  as dmXMLContent; a signed download's signature holds --size
                  bytes 0, 1, ...; a message list holds --size records
  --hold OP       (repeatable) a request of operation OP gets no answer until
                  the file --release names exists: a service that answers
                  slowly, for as long as the test wants
A CONNECT request (an HTTPS address through the proxy) is recorded with the
tunnel's target as its path and refused with 403.
"""
import argparse
import base64
import http.server
import os
import ssl
import sys
import threading
import time
import xml.etree.ElementTree as ET

SOAP_NS = "http://schemas.xmlsoap.org/soap/envelope/"

OWNER = """<v:dbOwnerInfo><v:dbID>{id}</v:dbID><v:dbType>PO</v:dbType><v:ic>{ic}</v:ic>
<v:firmName>{firm}</v:firmName><v:biDate xsi:nil="true"/><v:adCity>Praha</v:adCity>
<v:dbState>1</v:dbState><v:dbEffectiveOVM>false</v:dbEffectiveOVM><v:dbOpenAddressing>true</v:dbOpenAddressing>
</v:dbOwnerInfo>"""

RECORD = """<v:dmRecord dmType="V"><v:dmOrdinal>{n}</v:dmOrdinal><v:dmID>{id}</v:dmID>
<v:dmSender>Odesílatel {n}</v:dmSender><v:dmSenderType>10</v:dmSenderType>
<v:dmAmbiguousRecipient>false</v:dmAmbiguousRecipient><v:dmMessageStatus>4</v:dmMessageStatus>
<v:dmAttachmentSize>12</v:dmAttachmentSize><v:dmDeliveryTime>2026-03-02T09:15:00.000+01:00</v:dmDeliveryTime>
<v:dmAcceptanceTime xsi:nil="true"/></v:dmRecord>"""

STATUS = "<v:dmStatus><v:dmStatusCode>0000</v:dmStatusCode><v:dmStatusMessage>OK</v:dmStatusMessage></v:dmStatus>"


FILE = """<v:dmFile dmMimeType="text/plain" dmFileMetaType="main" dmFileDescr="{name}">
<v:dmEncodedContent>{content}</v:dmEncodedContent></v:dmFile>"""


def broken_body(operation):
    if operation in ("GetListOfReceivedMessages", "GetListOfSentMessages"):
        records = [RECORD.format(n=n, id=100 + n) for n in (5, 6, 7)]
        records[2] = records[2].replace("<v:dmAmbiguousRecipient>false<", "<v:dmAmbiguousRecipient>maybe<")
        return "<v:dmRecords>" + "".join(records) + "</v:dmRecords>" + STATUS
    if operation == "MessageDownload":
        files = "".join(FILE.format(name="f%d.txt" % n, content=base64.b64encode(b"file %d" % n).decode())
                        for n in (1, 2))
        stamp = base64.b64encode(bytes(65536)).decode()
        return ("<v:dmReturnedMessage><v:dmDm><v:dmID>5</v:dmID><v:dmFiles>" + files + "</v:dmFiles></v:dmDm>"
                '<v:dmHash algorithm="SHA-1">' + base64.b64encode(b"hash").decode() + "</v:dmHash>"
                "<v:dmQTimestamp>" + stamp + "</v:dmQTimestamp></v:dmReturnedMessage>" + STATUS)
    return None


def pattern(size, descending=False):
    block = bytes(range(255, -1, -1)) if descending else bytes(range(256))
    return (block * (size // 256 + 1))[:size]


def large_body(operation, size):
    if operation == "MessageDownload":
        files = (FILE.format(name="up.bin", content=base64.b64encode(pattern(size)).decode())
                 + '<v:dmFile dmMimeType="text/xml" dmFileMetaType="enclosure" dmFileDescr="down.xml">'
                 "<v:dmXMLContent>" + base64.b64encode(pattern(size, True)).decode() + "</v:dmXMLContent></v:dmFile>")
        return ("<v:dmReturnedMessage><v:dmDm><v:dmID>5</v:dmID><v:dmFiles>" + files
                + "</v:dmFiles></v:dmDm></v:dmReturnedMessage>" + STATUS)
    if operation in ("SignedMessageDownload", "SignedSentMessageDownload", "GetSignedDeliveryInfo"):
        return "<v:dmSignature>" + base64.b64encode(pattern(size)).decode() + "</v:dmSignature>" + STATUS
    if operation in ("GetListOfReceivedMessages", "GetListOfSentMessages"):
        record = "<v:dmRecord><v:dmOrdinal>%d</v:dmOrdinal></v:dmRecord>"
        return "<v:dmRecords>" + "".join(record % n for n in range(size)) + "</v:dmRecords>" + STATUS
    return None


def answer_body(operation, ns, mode="ok", size=0):
    special = None
    if mode == "broken":
        special = broken_body(operation)
    elif mode == "large":
        special = large_body(operation, size)
    if special is not None:
        inner = special
    elif operation == "FindMailvault":
        inner = ("<v:dbResults>" + OWNER.format(id="abc1234", ic="12345678", firm="ABC Trading")
                 + OWNER.format(id="xyz5678", ic="87654321", firm="Xyz Trading") + "</v:dbResults>"
                 "<v:dbStatus><v:dbStatusCode>0000</v:dbStatusCode><v:dbStatusMessage>OK</v:dbStatusMessage>"
                 "</v:dbStatus>")
    elif operation in ("GetListOfReceivedMessages", "GetListOfSentMessages"):
        inner = ("<v:dmRecords>" + "".join(RECORD.format(n=n, id=100 + n) for n in (5, 6, 7))
                 + "</v:dmRecords>" + STATUS)
    elif operation == "CheckMailvault":
        inner = "<v:dbState>nonsense</v:dbState><v:dbStatus><v:dbStatusCode>0000</v:dbStatusCode></v:dbStatus>"
    else:
        inner = STATUS
    return ('<?xml version="1.0" encoding="UTF-8"?>'
            '<soapenv:Envelope xmlns:soapenv="%s" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">'
            '<soapenv:Body><v:%sResponse xmlns:v="%s">%s</v:%sResponse></soapenv:Body></soapenv:Envelope>'
            % (SOAP_NS, operation, ns, inner, operation))


FAULT = ('<?xml version="1.0" encoding="UTF-8"?><soapenv:Envelope xmlns:soapenv="%s"><soapenv:Body>'
         '<soapenv:Fault><faultcode>soapenv:Server</faultcode><faultstring>Fake fault</faultstring>'
         '</soapenv:Fault></soapenv:Body></soapenv:Envelope>' % SOAP_NS)


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def record(self, body):
        with self.server.lock:
            self.server.count += 1
            stem = os.path.join(self.server.log, "%03d" % self.server.count)
            with open(stem + ".headers", "w", encoding="utf-8") as f:
                f.writelines("%s: %s\n" % (k, v) for k, v in self.headers.items())
            for ext, text in ((".body", body), (".peer", str(self.client_address[1])), (".path", self.path)):
                with open(stem + ext, "w", encoding="utf-8") as f:
                    f.write(text)

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length).decode("utf-8", "replace")
        self.record(body)
        operation, ns = "Unknown", ""
        try:
            root = ET.fromstring(body)
            op = list(root.find("{%s}Body" % SOAP_NS))[0]
            ns, operation = op.tag[1:].split("}")
        except Exception:
            pass
        if operation in self.server.hold:
            self.wait_for_release()
        mode = self.server.mode
        if mode == "silent":
            time.sleep(600)
            return
        if mode == "401":
            return self.reply(401, "Unauthorized", "text/plain")
        if mode == "fault":
            return self.reply(500, FAULT, "text/xml; charset=utf-8")
        if mode == "malformed":
            return self.reply(200, FAULT[:FAULT.index("<faultstring>")], "text/xml; charset=utf-8")
        self.reply(200, answer_body(operation, ns, mode, self.server.size), "text/xml; charset=utf-8")

    def wait_for_release(self):
        deadline = time.monotonic() + 600
        while not os.path.exists(self.server.release) and time.monotonic() < deadline:
            time.sleep(0.05)

    def do_CONNECT(self):
        self.record("")
        self.close_connection = True
        self.reply(403, "", "text/plain")

    def reply(self, status, text, ctype):
        data = text.encode("utf-8")
        try:
            self.send_response(status)
            self.send_header("Content-Type", ctype)
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data)
        except (BrokenPipeError, ConnectionResetError):
            pass  # the client gave up waiting (a held answer broken off)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--log", required=True)
    p.add_argument("--mode", default="ok")
    p.add_argument("--cert")
    p.add_argument("--key")
    p.add_argument("--size", type=int, default=0)
    p.add_argument("--hold", action="append", default=[])
    p.add_argument("--release", default="")
    a = p.parse_args()
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    server.log, server.mode, server.lock, server.count = a.log, a.mode, threading.Lock(), 0
    server.size = a.size
    server.hold, server.release = set(a.hold), a.release
    os.makedirs(a.log, exist_ok=True)
    if a.cert:
        ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        ctx.load_cert_chain(a.cert, a.key)
        server.socket = ctx.wrap_socket(server.socket, server_side=True)
    print("PORT %d" % server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
