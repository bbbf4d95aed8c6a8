#!/usr/bin/env python3
"""An HTTPS server on loopback for the tests of the cadastre client.

Usage: katastr_server.py DIR CERT KEY
Writes the bound port into DIR/port once it listens. Each request is written as DIR/request-N.txt
(request line, headers, a blank line, the body). The answer is the oldest file of DIR/queue (its
first line the status, the rest the body), else DIR/reply-NAME.xml for the body's first element
NAME (status 200), else a SOAP fault.
"""
import http.server
import os
import re
import ssl
import sys

outdir, cert, key = sys.argv[1:4]
count = 0


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def do_POST(self):
        global count
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length)
        count += 1
        with open(os.path.join(outdir, "request-%d.txt" % count), "wb") as f:
            head = "".join("%s: %s\r\n" % (k, v) for k, v in self.headers.items())
            f.write((self.requestline + "\r\n" + head + "\r\n").encode("latin-1") + body)
        status, reply = self.answer(body)
        self.send_response(status)
        self.send_header("Content-Type", "text/xml; charset=utf-8")
        self.send_header("Content-Length", str(len(reply)))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(reply)

    def answer(self, body):
        queue = os.path.join(outdir, "queue")
        if os.path.isdir(queue):
            entries = sorted(e for e in os.listdir(queue) if not e.endswith(".tmp"))
            if entries:
                path = os.path.join(queue, entries[0])
                with open(path, "rb") as f:
                    status, _, reply = f.read().partition(b"\n")
                os.remove(path)
                return int(status), reply
        match = re.search(rb"<(?:[\w.-]+:)?Body[^>]*>\s*<(?:[\w.-]+:)?([\w.-]+)", body)
        name = match.group(1).decode() if match else ""
        path = os.path.join(outdir, "reply-%s.xml" % name)
        if name and os.path.exists(path):
            with open(path, "rb") as f:
                return 200, f.read()
        return 500, (b'<?xml version="1.0"?><e:Envelope xmlns:e="http://schemas.xmlsoap.org/soap/envelope/">'
                     b"<e:Body><e:Fault><faultcode>e:Server</faultcode><faultstring>no reply for "
                     + name.encode() + b"</faultstring></e:Fault></e:Body></e:Envelope>")


server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)
server.socket = context.wrap_socket(server.socket, server_side=True)
with open(os.path.join(outdir, "port.tmp"), "w") as f:
    f.write(str(server.server_address[1]))
os.rename(os.path.join(outdir, "port.tmp"), os.path.join(outdir, "port"))
server.serve_forever()
