#!/usr/bin/env python3
"""An SMTP server on loopback for the tests: writes each message into a folder, logs the commands.

Usage: smtp_server.py OUTDIR [--cert CERT --key KEY] [--auth USER:PASSWORD]
Writes the bound port into OUTDIR/port once it listens.
"""
import argparse
import asyncio
import os
import ssl

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword

parser = argparse.ArgumentParser()
parser.add_argument("outdir")
parser.add_argument("--cert")
parser.add_argument("--key")
parser.add_argument("--auth")
args = parser.parse_args()
count = 0


def log(line):
    with open(os.path.join(args.outdir, "commands.log"), "a") as f:
        f.write(line + "\n")


class Handler:
    async def handle_DATA(self, server, session, envelope):
        global count
        count += 1
        base = os.path.join(args.outdir, "msg-%d" % count)
        with open(base + ".env", "w") as f:
            f.write(envelope.mail_from + "\n" + "\n".join(envelope.rcpt_tos) + "\n")
        with open(base + ".eml", "wb") as f:
            f.write(envelope.original_content)
        return "250 OK"


class LoggingSMTP(SMTP):
    async def smtp_AUTH(self, arg):
        log("AUTH " + (arg or "").split(" ")[0])
        return await super().smtp_AUTH(arg)

    async def smtp_STARTTLS(self, arg):
        log("STARTTLS")
        return await super().smtp_STARTTLS(arg)


def authenticator(server, session, envelope, mechanism, auth_data):
    ok = isinstance(auth_data, LoginPassword) and args.auth == "%s:%s" % (
        auth_data.login.decode(), auth_data.password.decode())
    log("LOGIN " + ("OK" if ok else "REFUSED"))
    return AuthResult(success=ok, handled=False)


async def main():
    tls = None
    if args.cert:
        tls = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        tls.load_cert_chain(args.cert, args.key)
    loop = asyncio.get_running_loop()

    def factory():
        return LoggingSMTP(Handler(), tls_context=tls, require_starttls=False,
                           authenticator=authenticator if args.auth else None,
                           auth_require_tls=False, auth_required=False)

    srv = await loop.create_server(factory, "127.0.0.1", 0)
    port = srv.sockets[0].getsockname()[1]
    tmp = os.path.join(args.outdir, "port.tmp")
    with open(tmp, "w") as f:
        f.write(str(port))
    os.rename(tmp, os.path.join(args.outdir, "port"))
    await srv.serve_forever()


asyncio.run(main())
