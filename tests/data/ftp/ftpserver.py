#!/usr/bin/python3
"""FTP server for the FTP tests, on 127.0.0.1 only.

Modes:
  normal   serves --root as it is
  drop     closes the connection after the first 64 KiB of any file named *drop.bin
  hostile  lists fixed names in the login folder ("..", "a/b", "../../x", ...)
  slow     sends and receives at about --rate bytes per second
"""
import argparse
import logging
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer

HOSTILE_NAMES = [
    ('d', '..'),
    ('d', '.'),
    ('-', 'a/b'),
    ('-', '../../x'),
    ('-', 'a\\b'),
    ('-', 'good.txt'),
]


class DroppingFile:
    """Hands out one chunk, then cuts the client off as a failing server would."""

    def __init__(self, file, handler):
        self._file = file
        self._handler = handler
        self._served = 0
        self.name = file.name
        self.closed = False

    def read(self, size=-1):
        if self._served > 0:
            self._handler.close()
            return b''
        data = self._file.read(min(size, 65536) if size and size > 0 else 65536)
        self._served += len(data)
        return data

    def seek(self, *args):
        return self._file.seek(*args)

    def close(self):
        self.closed = True
        self._file.close()


class TestFS(AbstractedFS):
    mode = 'normal'

    def open(self, filename, mode):
        file = super().open(filename, mode)
        if self.mode == 'drop' and 'r' in mode and filename.endswith('drop.bin'):
            return DroppingFile(file, self.cmd_channel)
        return file

    def format_list(self, basedir, listing, ignore_err=True):
        if self.mode == 'hostile' and self.fs2ftp(basedir) == '/':
            for kind, name in HOSTILE_NAMES:
                perm = 'drwxr-xr-x' if kind == 'd' else '-rw-r--r--'
                line = '%s   1 owner    group          5 Jan 01  2020 %s\r\n' % (perm, name)
                yield line.encode('utf8')
            return
        yield from super().format_list(basedir, listing, ignore_err)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--root', required=True)
    parser.add_argument('--port', type=int, required=True)
    parser.add_argument('--user', default='tester')
    parser.add_argument('--password', default='secret')
    parser.add_argument('--mode', default='normal')
    parser.add_argument('--rate', type=int, default=65536)
    parser.add_argument('--log')
    args = parser.parse_args()

    if args.log:
        logging.basicConfig(filename=args.log, level=logging.DEBUG)
    else:
        logging.basicConfig(stream=sys.stderr, level=logging.WARNING)

    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, args.root, perm='elradfmwMT')
    TestFS.mode = args.mode

    handler = FTPHandler
    handler.authorizer = authorizer
    handler.abstracted_fs = TestFS
    handler.permit_foreign_addresses = False
    handler.use_sendfile = False
    handler.auth_failed_timeout = 0.01
    if args.mode == 'slow':
        dtp = ThrottledDTPHandler
        dtp.read_limit = args.rate
        dtp.write_limit = args.rate
        handler.dtp_handler = dtp
    server = FTPServer(('127.0.0.1', args.port), handler)
    server.serve_forever()


if __name__ == '__main__':
    main()
