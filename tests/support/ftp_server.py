#!/usr/bin/python3
"""A loopback FTP server for the tests (pyftpdlib).

Prints the port it listens on as its first line of output, then serves until it is
terminated. Options make it behave like the servers the editor must cope with:
  --refuse-list-a   answers "LIST -a" with 501 (servers without hidden listings)
  --empty-450       answers LIST of an empty folder with "450 No files found"
  --drop-on CMD     answers the command CMD with "421 Timeout." and closes the link
  --log FILE        appends every command line received (passwords masked)
  --port N          listens on port N (a server started again where it was)
Hostile behaviours, for the client's bounds and its Cancel ("hostile" entries are
the files and folders whose names begin with "hostile"):
  --trickle         sends LIST and RETR of hostile entries at a few bytes a second
  --no-size         does not know the SIZE command
  --no-list-sizes   leaves the size column of its listings empty
  --cut-retr        RETR sends half of the file and still reports success
  --endless-retr    RETR of a hostile file never ends
  --endless-list    LIST of a hostile folder never ends
  --list-no-eol     LIST of a hostile folder sends data without line ends, forever
  --loop-folder     every folder lists a folder "loop" that is the folder itself
  --anonymous       also serves the anonymous user (any password)
  --folder-rights   honours the write bits of folders as a server that is not
                    run by root does: a folder without them refuses to make,
                    rename or delete entries ("553 Could not create file."),
                    while a writable file in it may still be written
  --slow-upload N   receives uploads at N bytes a second
  --idle-timeout N  closes a control connection idle for N seconds with
                    "421 Timeout.", as vsftpd does
  --mute-after-idle N  stops answering a control connection idle for N
                    seconds, without closing it (a link that went silent)
  --silent CMD      never answers the command CMD (may be given more than once)
  --stor-fail CODE:N  a STOR that brings more than N bytes keeps the first N
                    and fails with CODE ("451", "452", "552"), as a server on
                    a full disk does: the file is cut
  --stor-fail-early  such a failure breaks off the data connection at once and
                    is answered with lines of the server's own, the last one
                    its timings ("451-Error during write to file", "451-Transfer
                    aborted", "451 0.004 seconds ..."), as Pure-FTPd does
  --stor-fail-says TEXT  the first of those lines says TEXT instead ("Error
                    during read from data connection": the data connection
                    was cut, and Pure-FTPd answers 451 all the same)
  --die-after-stor-fail  the server ends right after such a failure (a
                    server that died during a save)
  --die-during-stor N  the server ends the moment a STOR has brought N bytes
                    (they are written): a server that died during a save
  --refuse-links    refuses a STOR through a symbolic link with "553 Can't
                    open that file: Too many levels of symbolic links", as
                    Pure-FTPd does
  --complete-aborted  an upload the client breaks off with a plain close goes
                    on until the data on its way has all arrived (the file is
                    then whole as far as it came), and until then the file
                    cannot be deleted or renamed ("550 File is busy."), as
                    a server does that completes an aborted transfer
  --silent-upload   while an upload's data is arriving, its control connection
                    answers nothing (what comes is answered afterwards), also
                    once the client closed it; the last bytes of the file are
                    written only when the data has ended, under its name (so a
                    file deleted meanwhile is back)
Names that are not UTF-8 are served as their bytes.
"SITE QREFUSE CMD" makes the server refuse the command CMD (only that one) with 550.
"SITE QNODATA" makes the server name, in its replies to PASV and EPSV, a port where
nothing listens (a data port a firewall refuses); "SITE QDATA" ends that.
"SITE QDROP" answers 200 and then, a moment later, closes the link with
"421 Connection timed out", as a server does with an idle client.
"""
import argparse
import os
import re
import socket
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.ioloop import AsyncChat
from pyftpdlib.log import logger
from pyftpdlib.servers import FTPServer


class EndlessProducer(object):
    """Listing lines (or, without line ends, one endless line) that never end."""

    def __init__(self, line_ends=True):
        self.line_ends = line_ends
        self.count = 0

    def more(self):
        if not self.line_ends:
            return b"x" * 16384
        lines = []
        for _ in range(200):
            self.count += 1
            lines.append(b"-rw-r--r--   1 owner group  10 Jan 15 12:00 file%09d\r\n" % self.count)
        return b"".join(lines)


class BytesProducer(object):
    def __init__(self, data):
        self.data = data

    def more(self):
        data, self.data = self.data[:65536], self.data[65536:]
        return data


class TrickleProducer(object):
    """Hands its data out a few bytes at a time (the data handler paces them)."""

    def __init__(self, data):
        self.data = data

    def more(self):
        data, self.data = self.data[:4], self.data[4:]
        return data


class TrickleDTPHandler(ThrottledDTPHandler):
    """Paced only while the control channel sends a hostile entry."""
    auto_sized_buffers = False

    @property
    def write_limit(self):
        return 4 if getattr(self.cmd_channel, "trickling", False) else 0


def is_hostile(path):
    return os.path.basename(path.rstrip("/")).startswith("hostile")


class CappedFile(object):
    """A file being uploaded: keeps at most `cap` bytes (None: all), and a copy
    of what arrived."""

    def __init__(self, fd, cap, die_at=0, hold_tail=False):
        self.fd = fd
        self.cap = cap
        self.die_at = die_at
        self.overflow = False
        self.received = []
        self.hold_tail = hold_tail
        self.tail = b""

    def write(self, data):
        if self.hold_tail:
            # The latest block waits for the end of the data.
            data, self.tail = self.tail, data
        self.received.append(data)
        if self.cap is not None:
            room = self.cap - self.fd.tell()
            if len(data) > room:
                self.overflow = True
                data = data[:max(room, 0)]
        if self.die_at and self.fd.tell() + len(data) >= self.die_at:
            self.fd.write(data[:self.die_at - self.fd.tell()])
            self.fd.flush()
            os._exit(0)
        self.fd.write(data)

    def close(self):
        self.fd.close()
        if self.hold_tail and self.tail:
            with open(self.fd.name, "ab") as f:
                f.write(self.tail)
            self.tail = b""

    def __getattr__(self, name):
        return getattr(self.fd, name)


class LoopFS(AbstractedFS):
    """Every folder holds a folder "loop", which is the folder itself."""

    def ftp2fs(self, ftppath):
        parts = [p for p in self.ftpnorm(ftppath).split("/") if p and p != "loop"]
        return AbstractedFS.ftp2fs(self, "/" + "/".join(parts))



def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--user", default="tester")
    parser.add_argument("--password", default="secret")
    parser.add_argument("--refuse-list-a", action="store_true")
    parser.add_argument("--empty-450", action="store_true")
    parser.add_argument("--drop-on", default="")
    parser.add_argument("--log", default="")
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--trickle", action="store_true")
    parser.add_argument("--no-list-sizes", action="store_true")
    parser.add_argument("--no-size", action="store_true")
    parser.add_argument("--cut-retr", action="store_true")
    parser.add_argument("--endless-retr", action="store_true")
    parser.add_argument("--endless-list", action="store_true")
    parser.add_argument("--list-no-eol", action="store_true")
    parser.add_argument("--loop-folder", action="store_true")
    parser.add_argument("--anonymous", action="store_true")
    parser.add_argument("--folder-rights", action="store_true")
    parser.add_argument("--slow-upload", type=int, default=0)
    parser.add_argument("--idle-timeout", type=int, default=0)
    parser.add_argument("--mute-after-idle", type=int, default=0)
    parser.add_argument("--silent", action="append", default=[])
    parser.add_argument("--stor-fail", default="")
    parser.add_argument("--die-after-stor-fail", action="store_true")
    parser.add_argument("--stor-fail-early", action="store_true")
    parser.add_argument("--stor-fail-says", default="Error during write to file")
    parser.add_argument("--refuse-links", action="store_true")
    parser.add_argument("--die-during-stor", type=int, default=0)
    parser.add_argument("--complete-aborted", action="store_true")
    parser.add_argument("--silent-upload", action="store_true")
    # Telnet commands in the replies: "ga" ends every line with IAC GA,
    # "front" puts IAC WONT ECHO before every line.
    parser.add_argument("--telnet", default="")
    # EPRT and PORT refused, as by a server that allows no active mode.
    parser.add_argument("--refuse-data-port", action="store_true")
    options = parser.parse_args()

    def folder_refuses(path):
        """True when --folder-rights is on and the folder of `path` has no write bits."""
        if not options.folder_rights:
            return False
        try:
            return (os.stat(os.path.dirname(path.rstrip("/")) or "/").st_mode & 0o222) == 0
        except OSError:
            return False

    authorizer = DummyAuthorizer()
    authorizer.add_user(options.user, options.password, options.root, perm="elradfmwMT")
    if options.anonymous:
        authorizer.add_anonymous(options.root, perm="elradfmwMT")

    stor_fail_code, stor_fail_bytes = None, None
    if options.stor_fail:
        code, count = options.stor_fail.split(":")
        stor_fail_code, stor_fail_bytes = int(code), int(count)

    class TestHandler(FTPHandler):
        proto_cmds = dict(FTPHandler.proto_cmds)
        proto_cmds["SITE QDROP"] = dict(perm=None, auth=True, arg=False, help="Syntax: SITE QDROP")
        proto_cmds["SITE QREFUSE"] = dict(perm=None, auth=True, arg=True, help="Syntax: SITE QREFUSE CMD")
        proto_cmds["SITE QNODATA"] = dict(perm=None, auth=True, arg=False, help="Syntax: SITE QNODATA")
        proto_cmds["SITE QDATA"] = dict(perm=None, auth=True, arg=False, help="Syntax: SITE QDATA")
        if options.no_size:
            del proto_cmds["SIZE"]
        refused = set()
        no_data = False  # SITE QNODATA
        dying = False
        uploading = set()  # files whose upload runs (--complete-aborted)
        unicode_errors = "surrogateescape"

        def pre_process_command(self, line, cmd, arg):
            if options.log:
                logged = "PASS ****" if cmd == "PASS" else line
                with open(options.log, "a", errors="surrogateescape") as log:
                    log.write(logged + "\n")
            if TestHandler.dying:
                os._exit(0)
            if options.silent_upload and self.receiving_upload():
                self.__dict__.setdefault("held", []).append((line, cmd, arg))
                return
            if getattr(self, "muted", False) or cmd.upper() in options.silent:
                return
            if cmd == "SITE" and arg:
                cmd = "SITE %s" % arg.split(" ")[0].upper()
            if options.drop_on and cmd == options.drop_on:
                self.respond("421 Timeout.")
                self.close_when_done()
                return
            if cmd in TestHandler.refused:
                self.respond("550 Refused by the test.")
                return
            if options.refuse_data_port and cmd.upper() in ("EPRT", "PORT"):
                self.respond("550 Permission denied.")
                return
            cmd = line.split(" ")[0].upper()
            if options.refuse_list_a and cmd == "LIST" and (arg or "").startswith("-a"):
                self.respond("501 Option not supported.")
                return
            FTPHandler.pre_process_command(self, line, cmd, arg)

        def ftp_LIST(self, path):
            if options.empty_450 and os.path.isdir(path) and not os.listdir(path):
                self.respond("450 No files found.")
                return
            self.trickling = False
            hostile = is_hostile(path)
            if (options.endless_list or options.list_no_eol) and hostile:
                self.push_dtp_data(EndlessProducer(not options.list_no_eol), isproducer=True, cmd="LIST")
                return path
            if (options.loop_folder or options.no_list_sizes or (options.trickle and hostile)) \
                    and os.path.isdir(path):
                listing = sorted(self.run_as_current_user(self.fs.listdir, path))
                lines = list(self.fs.format_list(path, listing))
                if options.loop_folder:
                    lines.append(b"drwxr-xr-x   2 owner group  4096 Jan 15 12:00 loop\r\n")
                if options.no_list_sizes:
                    lines = [re.sub(rb"^(\S+\s+\d+\s+\S+\s+\S+)\s+\d+ ", rb"\1  ", line) for line in lines]
                if options.trickle and hostile:
                    self.trickling = True
                    self.push_dtp_data(TrickleProducer(b"".join(lines)), isproducer=True, cmd="LIST")
                else:
                    self.push_dtp_data(b"".join(lines), cmd="LIST")
                return path
            return FTPHandler.ftp_LIST(self, path)

        def ftp_RETR(self, file):
            self.trickling = False
            hostile = is_hostile(file)
            if options.endless_retr and hostile:
                self.push_dtp_data(EndlessProducer(False), isproducer=True, cmd="RETR")
                return file
            if options.cut_retr or (options.trickle and hostile):
                try:
                    with open(file, "rb") as f:
                        data = f.read()
                except OSError as err:
                    self.respond("550 %s." % err.strerror)
                    return
                if options.cut_retr:
                    self.push_dtp_data(BytesProducer(data[:len(data) // 2]), isproducer=True, cmd="RETR")
                else:
                    self.trickling = True
                    self.push_dtp_data(TrickleProducer(data), isproducer=True, cmd="RETR")
                return file
            return FTPHandler.ftp_RETR(self, file)

        def ftp_STOR(self, file, mode="w"):
            if folder_refuses(file) and not os.path.lexists(file):
                self.respond("553 Could not create file.")
                return
            if options.refuse_links and os.path.islink(file):
                self.respond("553 Can't open that file: Too many levels of symbolic links")
                return
            result = FTPHandler.ftp_STOR(self, file, mode)
            if result is not None and "a" not in mode:
                # The file object the data goes to, where it waits now.
                if self._in_dtp_queue is not None:
                    fd, cmd = self._in_dtp_queue
                    capped = CappedFile(fd, stor_fail_bytes, options.die_during_stor, options.silent_upload)
                    self._in_dtp_queue = (capped, cmd)
                else:
                    capped = CappedFile(self.data_channel.file_obj, stor_fail_bytes, options.die_during_stor,
                                        options.silent_upload)
                    self.data_channel.file_obj = capped
                self.last_upload = (file, capped)
                if options.complete_aborted:
                    TestHandler.uploading.add(os.path.realpath(file))
            return result

        def on_file_received(self, file):
            TestHandler.uploading.discard(os.path.realpath(file))
            self.check_capped()
            self.answer_held()

        def on_incomplete_file_received(self, file):
            TestHandler.uploading.discard(os.path.realpath(file))
            self.check_capped()
            self.answer_held()

        def receiving_upload(self):
            channel = self.data_channel
            return (channel is not None and channel.receive) or \
                (self._in_dtp_queue is not None and self._in_dtp_queue[1] in ("STOR", "APPE", "STOU"))

        def answer_held(self):
            held, self.held = getattr(self, "held", []), []
            for line, cmd, arg in held:
                if self.connected:
                    self.ioloop.call_later(0, self.pre_process_command, line, cmd, arg, _errback=self.handle_error)

        def respond(self, resp, logfun=logger.debug):
            if self.connected:
                FTPHandler.respond(self, resp, logfun)

        def push(self, s):
            if not options.telnet:
                return FTPHandler.push(self, s)
            data = s.encode("utf8", "surrogateescape") if isinstance(s, str) else s
            if options.telnet == "ga":
                data = data.replace(b"\r\n", b"\xff\xf9\r\n")
            elif options.telnet == "front":
                data = b"\xff\xfc\x01" + data[:-2].replace(b"\r\n", b"\r\n\xff\xfc\x01") + data[-2:]
            AsyncChat.push(self, data)

        def close(self):
            # The upload under way goes on to its end without this link.
            if options.silent_upload and self.data_channel is not None and self.data_channel.receive:
                self.data_channel = None
            FTPHandler.close(self)

        def busy(self, path):
            if os.path.realpath(path) in TestHandler.uploading:
                self.respond("550 File is busy.")
                return True
            return False

        def check_capped(self):
            upload = getattr(self, "last_upload", None)
            if upload and upload[1].overflow and options.die_after_stor_fail:
                if options.log:
                    with open(options.log, "a") as log:
                        log.write("(died)\n")
                # Whatever comes next finds the server gone.
                TestHandler.dying = True
                self.ioloop.call_later(1.0, lambda: os._exit(0))

        def ftp_MKD(self, path):
            if folder_refuses(path):
                self.respond("550 Create directory operation failed.")
                return
            return FTPHandler.ftp_MKD(self, path)

        def ftp_DELE(self, path):
            if self.busy(path):
                return
            if folder_refuses(path):
                self.respond("550 Delete operation failed.")
                return
            return FTPHandler.ftp_DELE(self, path)

        def ftp_RNFR(self, path):
            if self.busy(path):
                return
            if folder_refuses(path):
                self.respond("550 RNFR command failed.")
                return
            return FTPHandler.ftp_RNFR(self, path)

        def ftp_RNTO(self, path):
            if folder_refuses(path):
                self.respond("550 Rename failed.")
                return
            return FTPHandler.ftp_RNTO(self, path)

        def handle_timeout(self):
            if options.mute_after_idle:
                self.muted = True
                if options.log:
                    with open(options.log, "a") as log:
                        log.write("(muted)\n")
                return
            # As vsftpd ends an idle session.
            if options.log:
                with open(options.log, "a") as log:
                    log.write("(timed out)\n")
            self.respond("421 Timeout.")
            self.close_when_done()

        def ftp_SITE_QREFUSE(self, line):
            TestHandler.refused.clear()
            TestHandler.refused.add(line.strip().upper())
            self.respond("200 Refusing %s." % line.strip().upper())

        def ftp_SITE_QNODATA(self, line):
            TestHandler.no_data = True
            self.respond("200 Data ports refused.")

        def ftp_SITE_QDATA(self, line):
            TestHandler.no_data = False
            self.respond("200 Data ports open.")

        def _make_epasv(self, extmode=False):
            if not TestHandler.no_data:
                return FTPHandler._make_epasv(self, extmode)
            # A port that was free a moment ago: nothing listens there.
            probe = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
            probe.bind(("127.0.0.1", 0))
            port = probe.getsockname()[1]
            probe.close()
            if extmode:
                self.respond("229 Entering extended passive mode (|||%d|)." % port)
            else:
                self.respond("227 Entering passive mode (127,0,0,1,%d,%d)." % (port >> 8, port & 255))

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
    if options.trickle:
        TestHandler.dtp_handler = TrickleDTPHandler
    if options.slow_upload:
        class SlowUploadDTPHandler(ThrottledDTPHandler):
            read_limit = options.slow_upload
        TestHandler.dtp_handler = SlowUploadDTPHandler
    if stor_fail_code:
        base_dtp = TestHandler.dtp_handler

        class CappedDTPHandler(base_dtp):
            def overflowed(self):
                return not self._closed and self.receive and isinstance(self.file_obj, CappedFile) \
                    and self.file_obj.overflow

            def handle_read(self):
                base_dtp.handle_read(self)
                if options.stor_fail_early and self.overflowed():
                    self.close()

            def close(self):
                if self.overflowed():
                    text = {451: "Failure writing to local file.", 452: "Insufficient storage space.",
                            552: "Exceeded storage allocation."}.get(stor_fail_code, "Failed.")
                    if options.stor_fail_early:
                        text = ("%d-%s\r\n%d-Transfer aborted\r\n"
                                "%d 0.004 seconds (measured here), 1.02 Mbytes per second"
                                % (stor_fail_code, options.stor_fail_says, stor_fail_code, stor_fail_code))
                        self._resp = (text, logger.debug)
                    else:
                        self._resp = ("%d %s" % (stor_fail_code, text), logger.debug)
                base_dtp.close(self)
        TestHandler.dtp_handler = CappedDTPHandler
    if options.idle_timeout or options.mute_after_idle:
        TestHandler.timeout = options.idle_timeout or options.mute_after_idle
    if options.loop_folder:
        TestHandler.abstracted_fs = LoopFS
    TestHandler.auth_failed_timeout = 0.05
    TestHandler.passive_ports = None
    TestHandler.permit_foreign_addresses = False
    server = FTPServer(("127.0.0.1", options.port), TestHandler)
    sys.stdout.write("%d\n" % server.address[1])
    sys.stdout.flush()
    server.serve_forever(timeout=0.05)


if __name__ == "__main__":
    main()
