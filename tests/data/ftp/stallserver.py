#!/usr/bin/python3
"""An FTPS server that stops answering, for the tests of a stalled connection.

Listens on 127.0.0.1 at a free port and prints the port on the first line of its output.
Modes:
  control  answers the greeting and AUTH TLS, then is silent (the TLS handshake stalls)
  data     logs anyone in over TLS and answers up to LIST, whose data connection is
           accepted and never spoken to (the data connection's TLS handshake stalls)
"""
import argparse
import socket
import ssl
import sys
import threading
import time


def lines(sock):
    buffer = b''
    while True:
        data = sock.recv(4096)
        if not data:
            return
        buffer += data
        while b'\n' in buffer:
            line, buffer = buffer.split(b'\n', 1)
            yield line.strip().decode('utf-8', 'replace')


def silent_listener():
    listener = socket.socket()
    listener.bind(('127.0.0.1', 0))
    listener.listen(4)
    kept = []

    def accept():
        while True:
            conn, _ = listener.accept()
            kept.append(conn)  # held open, never answered
    threading.Thread(target=accept, daemon=True).start()
    return listener.getsockname()[1]


def serve(conn, args, context):
    conn.sendall(b'220 ready\r\n')
    sock = conn
    for line in lines(sock):
        command = line.split(' ', 1)[0].upper()
        if command == 'AUTH':
            sock.sendall(b'234 go ahead\r\n')
            if args.mode == 'control':
                break
            sock = context.wrap_socket(conn, server_side=True)
            return serve_secure(sock)
        sock.sendall(b'500 no\r\n')
    time.sleep(3600)


def serve_secure(sock):
    replies = {
        'USER': b'331 password\r\n', 'PASS': b'230 in\r\n', 'PBSZ': b'200 ok\r\n',
        'PROT': b'200 ok\r\n', 'PWD': b'257 "/"\r\n', 'CWD': b'250 ok\r\n',
        'TYPE': b'200 ok\r\n',
    }
    for line in lines(sock):
        command = line.split(' ', 1)[0].upper()
        if command in replies:
            sock.sendall(replies[command])
        elif command == 'EPSV':
            sock.sendall(b'229 passive (|||%d|)\r\n' % silent_listener())
        elif command == 'PASV':
            port = silent_listener()
            sock.sendall(b'227 passive (127,0,0,1,%d,%d)\r\n' % (port // 256, port % 256))
        elif command in ('LIST', 'NLST', 'MLSD', 'RETR', 'STOR'):
            sock.sendall(b'150 here it comes\r\n')
            time.sleep(3600)
        else:
            sock.sendall(b'502 no\r\n')


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--mode', choices=['control', 'data'], required=True)
    parser.add_argument('--cert')
    parser.add_argument('--key')
    args = parser.parse_args()
    context = None
    if args.mode == 'data':
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert, args.key)
    listener = socket.socket()
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(('127.0.0.1', 0))
    listener.listen(8)
    print(listener.getsockname()[1], flush=True)
    while True:
        conn, _ = listener.accept()
        threading.Thread(target=serve, args=(conn, args, context), daemon=True).start()


if __name__ == '__main__':
    sys.exit(main())
