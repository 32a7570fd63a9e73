// The whole time a request may take to arrive. The HTTP library bounds each
// receive, not their sum: a client sending a byte every few seconds would
// hold a worker for ever. A watch looks at the server's connections a few
// times a second and shuts down any whose request has not arrived whole
// within its time; the time starts when the connection is first seen, or
// when its last answer was given.
#pragma once

#include <string>

// Starts the watch over the connections of listening port `port`.
void watch_request_deadlines(int port, int seconds);
void stop_watching_request_deadlines();

// The request of this peer has arrived whole: no deadline while it is answered.
void request_arrived(const std::string& address, int port);
// Its answer is given: the next request's time starts.
void request_done(const std::string& address, int port);

// Ends this peer's connection: called once the answer to a request refused
// before its body was read is written, so that the body is not taken for
// the next request (the HTTP library keeps a connection open whatever the
// answer's Connection header says).
void end_connection(const std::string& address, int port);
