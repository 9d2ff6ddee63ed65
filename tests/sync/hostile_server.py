"""Servers that treat a CalDAV client badly, on 127.0.0.1 at free ports.

Started by the sync tests as a separate process, so that nothing they do
runs on the event loop under test. The first line on stdout is
"ports A [B]"; after it, every request the second server (B) takes is one
JSON line, flushed at once.

  redirect CODE     A answers everything with CODE to B's /c/; B is a
                    collection that would take every task
  drip              answers every request with a 207 that sends one byte
                    every tenth of a second, never finishing
  huge MB KB        a collection whose listing is padded to MB megabytes,
                    holding one task whose SUMMARY is KB kilobytes
  many COUNT        a collection of COUNT tasks that name no category,
                    listed by PROPFIND and fetched by calendar-multiget
"""
import json
import re
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

HEAD = b'<d:multistatus xmlns:d="DAV:" xmlns:C="urn:ietf:params:xml:ns:caldav">'
OK = b"<d:status>HTTP/1.1 200 OK</d:status>"
CALENDAR = (HEAD + b"<d:response><d:href>/c/</d:href><d:propstat><d:prop><d:resourcetype><d:collection/>"
            b"<C:calendar/></d:resourcetype><C:supported-calendar-component-set><C:comp name=\"VTODO\"/>"
            b"</C:supported-calendar-component-set></d:prop>" + OK + b"</d:propstat></d:response></d:multistatus>")
EMPTY_LISTING = HEAD + b"</d:multistatus>"
METHODS = ["GET", "PUT", "DELETE", "PROPFIND", "REPORT", "POST", "OPTIONS", "HEAD"]


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def body(self):
        length = int(self.headers.get("Content-Length") or 0)
        return self.rfile.read(length) if length else b""

    def answer(self, code, body=b"", headers=()):
        self.send_response(code)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def handle_any(self):
        self.data = self.body()
        self.serve()


for _method in METHODS:
    setattr(Handler, "do_" + _method, Handler.handle_any)


def redirecting(code, target):
    class Redirect(Handler):
        def serve(self):
            self.answer(code, headers=[("Location", target)])
    return Redirect


class Recording(Handler):
    """A collection that takes every task, telling each request it saw."""
    lock = threading.Lock()

    def serve(self):
        with Recording.lock:
            print(json.dumps({"method": self.command, "path": self.path,
                              "authorization": self.headers.get("Authorization")}), flush=True)
        if self.command == "PROPFIND":
            depth0 = self.headers.get("Depth") == "0"
            self.answer(207, CALENDAR if depth0 else EMPTY_LISTING, [("Content-Type", "application/xml")])
        elif self.command == "PUT":
            self.answer(201, headers=[("ETag", '"1"')])
        else:
            self.answer(207, EMPTY_LISTING, [("Content-Type", "application/xml")])


class Drip(Handler):
    def serve(self):
        self.send_response(207)
        self.send_header("Content-Length", "1000000")
        self.end_headers()
        try:
            while True:
                self.wfile.write(b" ")
                self.wfile.flush()
                time.sleep(0.1)
        except OSError:
            pass


def huge(listing_mb, summary_kb):
    summary = b"x" * (summary_kb * 1024)
    ics = (b"BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VTODO\r\nUID:big-1\r\n"
           b"DTSTAMP:20260101T000000Z\r\nSUMMARY:" + summary + b"\r\nEND:VTODO\r\nEND:VCALENDAR\r\n")
    member = (b"<d:response><d:href>/c/big.ics</d:href><d:propstat><d:prop><d:getetag>\"1\"</d:getetag>"
              b"<d:resourcetype/></d:prop>" + OK + b"</d:propstat></d:response>")
    filler = b"<d:response><d:href>/c/</d:href><d:propstat><d:prop><d:displayname>"
    pad = listing_mb * 1024 * 1024 - len(HEAD) - len(member) - 200
    listing = (HEAD + filler + b"y" * max(pad, 0) + b"</d:displayname><d:resourcetype><d:collection/></d:resourcetype>"
               b"</d:prop>" + OK + b"</d:propstat></d:response>" + member + b"</d:multistatus>")
    multiget = (HEAD + b"<d:response><d:href>/c/big.ics</d:href><d:propstat><d:prop><d:getetag>\"1\"</d:getetag>"
                b"<C:calendar-data>" + ics + b"</C:calendar-data></d:prop>" + OK
                + b"</d:propstat></d:response></d:multistatus>")

    return collection(listing, lambda request: multiget)


def collection(listing, fetched):
    """A collection of tasks that lists its members as `listing` and answers
    a calendar-multiget with fetched(the request's body)."""
    class Collection(Handler):
        def serve(self):
            if self.command == "PROPFIND" and self.headers.get("Depth") == "0":
                self.answer(207, CALENDAR)
            elif self.command == "PROPFIND":
                self.answer(207, listing)
            elif self.command == "REPORT":
                self.answer(207, fetched(self.data))
            else:
                self.answer(201, headers=[("ETag", '"2"')])
    return Collection


def many(count):
    def href(i):
        return b"/c/t%d.ics" % i

    listing = bytearray(HEAD)
    for i in range(count):
        listing += (b"<d:response><d:href>" + href(i) + b"</d:href><d:propstat><d:prop><d:getetag>\"1\"</d:getetag>"
                    b"<d:resourcetype/></d:prop>" + OK + b"</d:propstat></d:response>")
    listing += b"</d:multistatus>"
    listing = bytes(listing)

    def task(i):
        return (b"<d:response><d:href>" + href(i) + b"</d:href><d:propstat><d:prop><d:getetag>\"1\"</d:getetag>"
                b"<C:calendar-data>BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VTODO\r\n"
                b"UID:many-%d\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:Task %d: ring the plumber about the tap\r\n"
                b"PRIORITY:5\r\nEND:VTODO\r\nEND:VCALENDAR\r\n</C:calendar-data></d:prop>" % (i, i)
                + OK + b"</d:propstat></d:response>")

    def fetched(request):
        wanted = re.findall(rb"<d:href>/c/t(\d+)\.ics</d:href>", request)
        return HEAD + b"".join(task(int(i)) for i in wanted) + b"</d:multistatus>"
    return collection(listing, fetched)


def serve(handler):
    server = ThreadingHTTPServer(("127.0.0.1", 0), handler)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server.server_address[1]


def main():
    mode = sys.argv[1]
    if mode == "redirect":
        b = serve(Recording)
        a = serve(redirecting(int(sys.argv[2]), "http://127.0.0.1:%d/c/" % b))
        print("ports %d %d" % (a, b), flush=True)
    elif mode == "drip":
        print("ports %d" % serve(Drip), flush=True)
    elif mode == "huge":
        print("ports %d" % serve(huge(int(sys.argv[2]), int(sys.argv[3]))), flush=True)
    elif mode == "many":
        print("ports %d" % serve(many(int(sys.argv[2]))), flush=True)
    else:
        sys.exit("unknown mode " + mode)
    threading.Event().wait()


if __name__ == "__main__":
    main()
