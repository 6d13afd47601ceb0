#!/usr/bin/python3
"""A loopback FTP server for the tests (pyftpdlib).

Prints the port it listens on as its first line of output, then serves until it is
terminated. Options make it behave like the servers the editor must cope with:
  --refuse-list-a   answers "LIST -a" with 501 (servers without hidden listings)
  --empty-450       answers LIST of an empty folder with "450 No files found"
  --drop-on CMD     answers the command CMD with "421 Timeout." and closes the link
  --log FILE        appends every command line received (passwords masked)
"SITE QREFUSE CMD" makes the server refuse the command CMD (only that one) with 550.
"SITE QDROP" answers 200 and then, a moment later, closes the link with
"421 Connection timed out", as a server does with an idle client.
"""
import argparse
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--user", default="tester")
    parser.add_argument("--password", default="secret")
    parser.add_argument("--refuse-list-a", action="store_true")
    parser.add_argument("--empty-450", action="store_true")
    parser.add_argument("--drop-on", default="")
    parser.add_argument("--log", default="")
    options = parser.parse_args()

    authorizer = DummyAuthorizer()
    authorizer.add_user(options.user, options.password, options.root, perm="elradfmwMT")

    class TestHandler(FTPHandler):
        proto_cmds = dict(FTPHandler.proto_cmds)
        proto_cmds["SITE QDROP"] = dict(perm=None, auth=True, arg=False, help="Syntax: SITE QDROP")
        proto_cmds["SITE QREFUSE"] = dict(perm=None, auth=True, arg=True, help="Syntax: SITE QREFUSE CMD")
        refused = set()

        def pre_process_command(self, line, cmd, arg):
            if options.log:
                logged = "PASS ****" if cmd == "PASS" else line
                with open(options.log, "a") as log:
                    log.write(logged + "\n")
            if options.drop_on and cmd == options.drop_on:
                self.respond("421 Timeout.")
                self.close_when_done()
                return
            if cmd in TestHandler.refused:
                self.respond("550 Refused by the test.")
                return
            if options.refuse_list_a and cmd == "LIST" and (arg or "").startswith("-a"):
                self.respond("501 Option not supported.")
                return
            FTPHandler.pre_process_command(self, line, cmd, arg)

        def ftp_LIST(self, path):
            if options.empty_450 and os.path.isdir(path) and not os.listdir(path):
                self.respond("450 No files found.")
                return
            return FTPHandler.ftp_LIST(self, path)

        def ftp_SITE_QREFUSE(self, line):
            TestHandler.refused.clear()
            TestHandler.refused.add(line.strip().upper())
            self.respond("200 Refusing %s." % line.strip().upper())

        def ftp_SITE_QDROP(self, line):
            self.respond("200 Dropping soon.")

            def drop():
                if self.connected:
                    self.respond("421 Connection timed out")
                    self.close_when_done()
                    if options.log:
                        with open(options.log, "a") as log:
                            log.write("(dropped)\n")

            self.ioloop.call_later(0.2, drop, _errback=self.handle_error)

    TestHandler.authorizer = authorizer
    TestHandler.auth_failed_timeout = 0.05
    TestHandler.passive_ports = None
    TestHandler.permit_foreign_addresses = False
    server = FTPServer(("127.0.0.1", 0), TestHandler)
    sys.stdout.write("%d\n" % server.address[1])
    sys.stdout.flush()
    server.serve_forever(timeout=0.05)


if __name__ == "__main__":
    main()
